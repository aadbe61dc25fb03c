// The display's hooks for the runtime's own operations: the runtime's turn, presenting before a
// wait, and a fresh start for a new program run.
#pragma once

// The runtime's turn, taken inside its operations: ends the program when the window has been
// closed, and presents the screen when presentation is automatic and the screen has changed.
void RuntimeTurn();
// For the runtime's waits and empty polls: in automatic mode presents the screen at once when
// it has changed since the last presentation.
void PresentBeforeWait();
// Presents the screen when it has changed since the last presentation, in either mode.
void PresentIfChanged();
// Automatic presentation again, nothing presented yet, and no frame schedule (a new program
// run).
void ResetDisplay();
