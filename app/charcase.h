#pragma once

class QLineEdit;

enum class CharCase { Upper, Lower };

// Letters typed into the edit change to the given case as they are typed.
void setCharCase(QLineEdit *edit, CharCase charCase);
