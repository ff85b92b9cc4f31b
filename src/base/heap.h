// Objects handed to a thread of the program's own, which outlive the call that
// makes them. They come from the C run-time's heap rather than a throwing (or
// nothrow) operator new, whose exception support would bring the C++
// run-time's unwinding into Quorlin.exe and more than double its size.
#pragma once

#include <cstdlib>
#include <new>
#include <utility>

// A new T made of `args`, or null when memory runs out.
template <typename T, typename... Args>
T* MakeOrNull(Args&&... args) {
  void* memory = std::malloc(sizeof(T));
  return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

// Ends what MakeOrNull made; null does nothing.
template <typename T>
void Unmake(T* object) {
  if (object == nullptr) return;
  object->~T();
  std::free(object);
}
