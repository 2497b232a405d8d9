// A figure the clerk typed is never replaced by a step. In every registered
// window, each field that takes a figure (a figure field, an edit bound to a
// number column) is typed key by key with a figure it cannot take, over an
// empty column (as the window opens, or after "Novo") and, in a register,
// over a stored one ("Alterar" on a row holding 5), and left by Tab and by a
// click on each button that writes what was typed. The figure is refused in
// words that quote it (as the field is left, where the field has a step or
// a row that would take it; at the latest by the button), it stays in the
// field to be mended, and no table the window writes changes. A step that
// fills a default or proposes a figure over the typing (run on leaving the
// field: the field-steps registry, app/fieldsteps.h) is found by what the
// field then shows, by silence, or by what the tables then hold.

#include "tests/screens/figuretyping.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/registerwindow.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace figuretyping;

namespace {

// Past the largest figure any figure field takes, and a fraction where a
// number column without a rule of its own (a code) takes whole numbers.
const QString kTooLarge = u"99999999999999"_s;
const QString kFraction = u"12,5"_s;

// The buttons that write what was typed: a save, a confirmation, the run
// that turns the typed figures into rows, and a line's "Incluir". A "Sair"
// that writes (the payment parts' windows) writes the parts its opener
// handed it, which a window opened alone has not: tst_clickfinishesfield
// presses it on the parts a clerk typed.
bool writesTyping(const QAbstractButton *button)
{
    if (platform::plainCaption(button->text()).compare(u"Sair"_s, Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression saves(
        u"^(salvar|gravar|confirmar?|finalizar|ok|encerrar|concluir|processar|incluir|inserir|adiciona)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return !platform::isWayOut(button)
           && (platform::writes(button) || saves.match(platform::plainCaption(button->text())).hasMatch());
}

QList<QPointer<QAbstractButton>> writingButtons(QWidget *window)
{
    QList<QPointer<QAbstractButton>> found;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) && b->window() == window
            && !b->objectName().isEmpty() && writesTyping(b))
            found << b;
    }
    return found;
}

struct FigureField
{
    QPointer<QLineEdit> edit;
    QString typed; // what no rule of the field takes
};

// The fields of the window that take a figure, each with what it cannot take.
QList<FigureField> figureFields(QWidget *window)
{
    QList<FigureField> found;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!ownEdit(edit) || edit->window() != window || edit->objectName().isEmpty())
            continue;
        if (figureRule(edit)) {
            found.append({edit, kTooLarge});
            continue;
        }
        platform::EditBinder *binder = binderOf(edit);
        platform::Field *column = binder ? binder->field() : nullptr;
        if (!column || !column->isNumeric() || binder->query()->updateTable().isEmpty())
            continue;
        // A code keeps to its digits (a key filter of its own may take none else).
        found.append({edit, column->typedNumber() ? kTooLarge : kFraction});
    }
    return found;
}

// Puts the field's text in by key presses, over what it held; false when the
// field cannot be typed into as it stands, or keeps the keys out.
bool typeInto(const FigureField &f)
{
    if (!f.edit)
        return false;
    showPageOf(f.edit);
    if (!f.edit->isVisible() || !f.edit->isEnabled() || f.edit->isReadOnly())
        return false;
    if (!f.edit->hasFocus()) {
        f.edit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    if (!f.edit || !f.edit->hasFocus())
        return false;
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key_Delete);
    for (const QChar c : f.typed)
        QTest::keyClick(f.edit, char(c.unicode()));
    return f.edit && f.edit->text() == f.typed;
}

// Whether the field's typing reaches a row that takes it, or a step that
// reads it, as it is left: then it is refused in words there.
bool judgedOnLeaving(const QLineEdit *edit)
{
    if (hasExitStep(edit))
        return true;
    const platform::EditBinder *binder = binderOf(edit);
    return binder && binder->query() && binder->query()->Editing();
}

// What is wrong after the typed figure met `how` (Tab, or a button's click);
// empty when all is so.
QString afterLeaving(const FigureField &f, const QString &how, const QString &tablesBefore, QWidget *window,
                     bool wordsRequired)
{
    const QStringList told = tests::dialogs().takeTexts();
    const QString what = u"%1: \"%2\" digitado, %3"_s.arg(f.edit ? f.edit->objectName() : u"?"_s, f.typed, how);
    QStringList wrong;
    if (!f.edit)
        return what + u": o campo sumiu"_s;
    if (f.edit->text() != f.typed)
        wrong << u"o campo ficou \"%1\""_s.arg(f.edit->text());
    const QString quoted = u'\'' + f.typed + u'\'';
    if (wordsRequired && !told.join(u" | "_s).contains(quoted))
        wrong << (told.isEmpty() ? u"nada foi dito"_s : u"disse-se \"%1\""_s.arg(told.join(u" | "_s)));
    if (const QString now = tablesOf(window); now != tablesBefore)
        wrong << u"gravou-se (%1 → %2)"_s.arg(tablesBefore, now);
    return wrong.isEmpty() ? QString() : what + u": "_s + wrong.join(u"; "_s);
}

} // namespace

class TestPassosDeSaida : public WindowSweep
{
    Q_OBJECT

public:
    TestPassosDeSaida()
        : WindowSweep("campos de número deixados")
    {
    }

private Q_SLOTS:
    void initTestCase();
    void typedFigureKept_data();
    void typedFigureKept();

private:
    // One state of the window: each figure field typed and left every way.
    void walkFields(QWidget *window, const QString &name, const QString &state, QStringList &faults);
};

void TestPassosDeSaida::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
}

void TestPassosDeSaida::typedFigureKept_data()
{
    rowPerWindow();
}

void TestPassosDeSaida::walkFields(QWidget *window, const QString &name, const QString &state,
                                   QStringList &faults)
{
    const QPointer<QWidget> held(window);
    auto *form = qobject_cast<RegisterWindow *>(window);
    for (const FigureField &f : figureFields(window)) {
        if (!held || !held->isVisible())
            return;
        const QString where = name + u" (" + state + u")/"_s;
        // Left by Tab.
        if (form && state == u"coluna vazia" && !form->isEditing() && form->btnNovo && form->btnNovo->isEnabled())
            form->btnNovo->click();
        if (form && state == u"coluna guardada" && !form->isEditing()) {
            if (form->DBGrid1)
                QTest::keyClick(form->DBGrid1, Qt::Key_Return);
            if (form->btnAlterar && form->btnAlterar->isEnabled())
                form->btnAlterar->click();
        }
        tests::dialogs().take();
        const QString before = tablesOf(window);
        if (!typeInto(f))
            continue;
        const bool judged = judgedOnLeaving(f.edit);
        m_found << where + f.edit->objectName();
        pressTab(window);
        QCoreApplication::processEvents();
        if (const QString wrong = afterLeaving(f, u"deixado por Tab"_s, before, window, judged); !wrong.isEmpty())
            faults << where + wrong;
        // Left by a click on each button that writes.
        for (const QPointer<QAbstractButton> &button : writingButtons(window)) {
            if (!held || !held->isVisible() || !button || !button->isVisible() || !button->isEnabled())
                continue;
            tests::dialogs().take();
            const QString tables = tablesOf(window);
            if (!typeInto(f))
                break;
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (!held)
                break;
            // A button that first asks whether to go on ("Deseja realizar esta
            // transferência?") is answered yes: the figure is refused then.
            if (const QList<tests::RecordedDialog> asked = tests::dialogs().recorded();
                button && !asked.isEmpty() && asked.last().text.endsWith(u'?')
                && !asked.last().text.contains(u'\'' + f.typed + u'\'')) {
                tests::dialogs().take();
                tests::dialogs().answer(platform::Button::Yes);
                if (!typeInto(f))
                    break;
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                if (!held)
                    break;
            }
            if (const QString wrong = afterLeaving(f, u"clicado \"%1\""_s.arg(button ? platform::plainCaption(button->text()) : QString()),
                                                   tables, window, true);
                !wrong.isEmpty())
                faults << where + wrong;
        }
        // The typing given up, for the next field to start clean.
        if (form && held && form->isEditing() && form->btnCancelar && form->btnCancelar->isEnabled())
            form->btnCancelar->click();
        tests::dialogs().take();
    }
}

void TestPassosDeSaida::typedFigureKept()
{
    QFETCH(QString, name);
    QStringList faults;
    {
        std::unique_ptr<QDialog> window = shownWindow(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        walkFields(window.get(), name, u"coluna vazia"_s, faults);
        if (window)
            window->close();
        tests::dialogs().take();
    }
    // A register again, on rows whose figures are stored.
    QString table;
    QStringList columns;
    {
        std::unique_ptr<QDialog> window = shownWindow(name);
        QVERIFY(window);
        auto *form = qobject_cast<RegisterWindow *>(window.get());
        if (form && form->table() && form->btnAlterar) {
            table = form->table()->updateTable();
            for (const FigureField &f : figureFields(window.get())) {
                if (platform::EditBinder *binder = binderOf(f.edit); binder && binder->query() == form->table())
                    columns << binder->fieldName();
            }
        }
        window->close();
        tests::dialogs().take();
    }
    if (!table.isEmpty() && !columns.isEmpty() && tests::scalar(u"select count(*) from "_s + table).toInt() > 0) {
        for (const QString &column : std::as_const(columns)) {
            try {
                tests::TestDatabase::connection().execute(u"update %1 set %2 = 5"_s.arg(table, column), {});
            } catch (const std::exception &) {
                // A column that names a row of another table, or keys its
                // own, keeps what it held.
            }
        }
        std::unique_ptr<QDialog> window = shownWindow(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        walkFields(window.get(), name, u"coluna guardada"_s, faults);
        if (window)
            window->close();
        tests::dialogs().take();
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestPassosDeSaida)

#include "tst_passosdesaida.moc"
