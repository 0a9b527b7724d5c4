// The dialogue driver and the title box.
#pragma once

// Runs the whole dialogue; ends the process.
void HYDRIX();

// Draws the title box: form 0 plain, any other value highlighted.
void MSGBOX(const int& KFORM);
