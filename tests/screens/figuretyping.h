#pragma once

// What the sweeps that type figures into every field of every registered
// window share: opening each window as its opener would, finding the fields a
// person types into, and putting a text into one the ways a person does
// (key by key, Ctrl+V, the field's menu).

#include "tests/support/testsupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLineEdit;
class QWidget;

namespace platform {
class EditBinder;
class Field;
} // namespace platform

namespace figuretyping {

// A test that opens every registered window in turn; a box a window raises
// as it opens or as it is typed into is answered as it comes. What the sweep
// found (`m_found`, of the `kind` named) goes to the log at the end, for the
// person who reads it.
class WindowSweep : public tests::TestCase
{
    Q_OBJECT

public:
    explicit WindowSweep(const char *kind);

protected Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    QStringList m_found;

private:
    const char *m_kind;
};

// A row ("name") for each registered window.
void rowPerWindow();

// The registered window `name`, given what its opener gives it, shown and
// made the active one; null when there is none by that name.
std::unique_ptr<QDialog> shownWindow(const QString &name);

enum class Way { Keys, CtrlV, Menu };

QString wayName(Way way);

// An edit of the window's own, not the inner edit of a drop-down or a spin
// box, nor a date field.
bool ownEdit(const QLineEdit *edit);

// The field as a person can reach it, whatever the window's state.
void reachable(QLineEdit *edit, QWidget *window);

// What a key does to an empty field: the text it leaves.
QString afterKey(QLineEdit *edit, char key);

platform::EditBinder *binderOf(const QLineEdit *edit);

enum class Datasets { Any, Writing };

// The number column an edit is bound to, its dataset opened to know it; of
// `Writing` datasets, only of one that writes a table. Null when there is
// none; nothing, the fault added to `faults` after `where`, when the
// dataset does not open.
std::optional<platform::Field *> boundNumber(const QLineEdit *edit, Datasets datasets, const QString &where,
                                             QStringList &faults);

// What is wrong with what the field shows after `input` went in by `way`:
// empty when it shows `input` as it went in, or, typed into a field whose
// keys are filtered as a figure's, what the keys leave (tests/screens/
// figurekeys.h: "." and "," the field's decimal `mark`, once; letters and
// blanks dropped); what goes in is never cut.
QString shownOtherwise(const QLineEdit *edit, bool keyFiltered, const QString &input, Way way,
                       char16_t mark = u',');

// The beeps the keys of the last entry of typeEvery gave (keys refused).
unsigned long long beepsOfLastEntry();

// Each of `inputs` put by each way into the field (a `bound` one on a new
// row of its dataset), and judged by `judge` (what is wrong, empty when
// nothing is); the faults found, each after `where`.
QStringList typeEvery(QLineEdit *edit, bool bound, const QString &where, const QStringList &inputs,
                      const std::function<QString(const QString &input, Way way)> &judge);

// One checksum a table of those the window's datasets write, to tell that a
// press wrote nothing.
QString tablesOf(QWidget *window);

// The tab page holding `field` brought forward, so a click reaches it.
void showPageOf(QWidget *field);

} // namespace figuretyping
