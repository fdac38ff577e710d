// Profiles: named byte values grouped by application, kept in a text INI file a person can read
// and edit. Every write rewrites the file atomically, so a crash leaves the old or the new file.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace kelvo {

using HINI = std::uint32_t;

// 0 on failure. A file that does not exist yet starts an empty profile and is created by the
// first write; fails when the file exists but cannot be read (or is not a regular file, or is
// larger than a profile ever is: 1 MiB), the name is empty or null, or its folder does not exist.
HINI PrfOpenProfile(HAB hab, PCSZ fileName);
BOOL PrfCloseProfile(HINI hini);

// The lines of the profile's file that are neither blank, a comment, an application nor an entry
// (a damaged or cut file); writes keep them as they are.
ULONG PrfQueryUnreadableLines(HINI hini);

// A null key asks for the application's key names, a null app for the application names: each
// zero-terminated, the list ended by one more zero.
BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, ULONG* size);
// In: buffer size, out: bytes copied. FALSE when the key is missing (size 0), and when the buffer
// is too small (what fits is copied).
BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buffer, ULONG* size);
// Copies the stored text (up to its first zero) or defaultText when the key is missing; nothing
// and 0 when defaultText is null. Always zero-terminated within size, cut when longer. Returns
// the bytes written including the terminator.
ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultText, PVOID buffer,
                            ULONG size);

// data == nullptr deletes the key; key == nullptr deletes the whole application. Deleting what
// is not there succeeds without touching the file.
BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG size);
// text == nullptr deletes the key; the text is stored with its terminating zero.
BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ text);

}  // namespace kelvo
