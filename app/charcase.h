#pragma once

class QLineEdit;

enum class CharCase { Normal, Upper, Lower };

// Letters typed into the edit change to the given case as they are typed
// (Normal: as typed).
void setCharCase(QLineEdit *edit, CharCase charCase);
