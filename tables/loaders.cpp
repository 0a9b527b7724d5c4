#include "tables/loaders.hpp"

#include "props/props.hpp"

// Placeholders: the table engine goes here. They evaluate nothing.
void STMWAT(float*, const int&, const int&, const int&) { STATUS.SUBSW = 6; }
void MTHNOL(float*, const int&, const int&, const int&) { STATUS.SUBSW = 6; }
