#pragma once

namespace engine {

// Gives heap memory that the program has freed back to the system, where the C library keeps it
// otherwise (glibc's malloc_trim); does nothing on other C libraries. Takes a moment: call it where a
// short stall does not show.
void ReturnFreedMemory();

}  // namespace engine
