// Where the loaders find their table files.
#pragma once

#include <cstdio>

// The installed data folder, fixed when the library was built.
const char* table_dir();

// Opens a table file for reading: from the current directory, or, when the
// file is not there, from the data folder. errno is that of the first attempt
// when both fail.
std::FILE* open_table(const char* name);
