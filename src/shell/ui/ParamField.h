#pragma once

class QWidget;

// Locks or unlocks a value field of the configuration and service pages
// (line edits, spin boxes, text edits). A locked field is read-only on the
// button-face background; its text is grey when showLocked is set and
// invisible (drawn in the background colour) otherwise.
void SetParamFieldEditable(QWidget *field, bool editable, bool showLocked);
