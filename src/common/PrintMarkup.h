#pragma once

#include <QString>

// Turns a document file of the register into plain text: the print
// formatting tags ("#" + tag letter + parameters + closing character) are
// removed, "###" stands for a literal "#", and line feeds become CR LF.
//
// The tags are removed one at a time, always the first occurrence of the
// tag of highest rank ("#P", "#F", "#M", "#C", "#L", "#Q", "#E", "#B", then
// "#G") anywhere in the text, so a tag that only forms once an earlier one
// is gone is removed as well. "#F" starts a new line at its place unless it
// stands at the very start or after a line feed; "#G" ends at the next "D"
// and takes the first remaining "#" of the text with it. A tag without its
// closing character stops the removal and leaves the rest as it is.
//
// Runs in time linear in the length of the text.
QString ConvertPrintMarkup(const QString &text);
