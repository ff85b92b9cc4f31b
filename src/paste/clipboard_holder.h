// The program that holds the clipboard up: the one whose promised text the
// paste's read waits for, with the clipboard open, for as long as that
// program lives.
#pragma once

#include <cstddef>

#include "winsys.h"

// The file name, without its folder, of the program whose window owns the
// clipboard (clipboard_owner.exe), in the system's code page, into `name` of
// `size` bytes with its zero. False when the clipboard has no owner or the
// name cannot be had or does not fit.
bool ClipboardHolderName(WinSys& sys, char* name, std::size_t size);

// The box of a paste that gave up on the clipboard's text. While the read
// still has the clipboard open (`held`), no program can use the clipboard
// until its owner gives the text or ends, so a line names the owner; without
// its name, or when nothing is held, the box says only that the text could
// not be had.
void ClipboardGaveUpText(WinSys& sys, bool held, char* box, std::size_t size);
