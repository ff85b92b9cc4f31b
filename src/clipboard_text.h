// The clipboard's text, read and decoded as the program that copied it put it.
#pragma once

#include "winsys.h"

// The open clipboard's text in UTF-16 with a terminating zero, allocated with
// LocalAlloc for the caller to free; null when it holds no text or the text
// cannot be had.
WCHAR* CopyClipboardText(WinSys& sys);
