#pragma once

#include "app/charcase.h"
#include "platform/numbers/money.h"
#include "platform/numbers/typednumber.h"

#include <QString>

#include <optional>

class QColor;
class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

class QObject;

namespace platform {
class Connection;
class Query;
}

// Small pieces every window shares, whether a base window or one of the few
// that are not (the login and the company register): their own copies would
// drift apart.

// The field's background colour (yellow while focused, aqua when refused).
void paintField(QWidget *field, const QColor &colour);

// A dataset of a window, named as the window names it, on the given connection
// (the default one when none is given).
platform::Query *namedDataset(QObject *owner, const char *name,
                              platform::Connection *connection = nullptr);

// The text of a column of the dataset's current row ("" for null).
QString columnText(const platform::Query *query, const char *column);

// A push button named as its screen names it, with the base window's picture
// of that position (-1: none). Enter never clicks it: it moves to the next control.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption,
                         int picture = -1);

// An edit bound to a column of the dataset: its letters in the given case, at
// most maxLength characters (0: the column's), its digits laid into the mask
// (app/maskedtext.h) when one is given.
QLineEdit *columnEdit(QWidget *parent, const QString &name, platform::Query *dataset,
                      const QString &column, CharCase charCase = CharCase::Upper,
                      int maxLength = 0, const QString &digitMask = {});

// Lays what a column edit holds into its mask and stores it in its column now:
// a field's exit step runs before the edit's own end of typing, and reads the row.
void storeTyped(QLineEdit *edit, platform::Query *dataset);

// A focus-out that takes the user to another control of the window, not to a
// box or another window, nor to its way out ("Cancelar", "Sair"), which gives
// the typing up: the field was left.
bool leftForAnotherControl(const QEvent *event);

// Grows a window of fixed size to what its layout needs, as far as the screen
// allows: the design's size is a floor, never a squeeze.
void growToContents(QWidget *window);

// A field where a person types a figure (an amount, a quantity, a price, a
// rate, an index), read by `rule`: its keys pass TfrmModelo::DecimalKeyFilter
// (a "." or "," types the decimal comma, or the rule's own mark, once; a
// second, and what no figure holds, is dropped with a beep; digits and the
// minus go in), a paste goes in as it stands, and the whole is read by
// typedFigure below, the one reading with the field's decimals, sign and
// largest value. On a bound edit the rule is its column's too. Tab,
// Enter and Esc move or close as anywhere else.
void decimalField(QLineEdit *edit, const platform::TypedNumber &rule);
// The rule the field is read by changes (a product sold whole takes no decimals).
void setFigureRule(QLineEdit *edit, const platform::TypedNumber &rule);
// The rule decimalField gave the field, if any.
std::optional<platform::TypedNumber> figureRule(const QLineEdit *edit);
// Why the field's text is no figure its rule takes, quoting it ("'-5' não é
// um valor válido: o valor não pode ser negativo."); empty when it reads.
QString typedFigureError(const QLineEdit *edit);
// Why the text typed into a field that takes a figure (a figure field, or an
// edit bound to a number column, a code's too) reads no way its rule takes,
// quoting it; empty when it reads, when the field is empty, when it shows
// what its column holds (the program's figure), and for any other field.
QString unreadableFigure(const QWidget *field);
// Whether the field's refusal is told by its binder, as its typing ends.
bool refusedByBinder(const QWidget *field);
// The figure the field holds, or platform::ConversionError with the reason above.
double typedFigure(const QLineEdit *edit);
platform::Money typedMoney(const QLineEdit *edit);
// The whole number a count field holds (decimalField with a rule of no
// decimals, such as TypedNumber::count()), or platform::ConversionError.
qint64 typedWhole(const QLineEdit *edit);
// The count the field holds; when its text is none, the refusal that quotes
// it is told, the field takes the focus to be mended and nothing is returned.
std::optional<qint64> typedWholeOrTell(QLineEdit *edit);

// A field's text set only when it changes: set anew, the same text is laid
// out and drawn again for nothing. With `evenWhileTyped`, a field holding the
// focus takes it anyway, with the caret after it.
void setTextIfChanged(QLineEdit *edit, const QString &text, bool evenWhileTyped = false);
