#pragma once

// What a press opens, followed as a clerk follows it: a modal window the
// press shows is driven one level deep (its rows asked for, its first row
// picked, or, in a window that processes something, its figure typed and its
// confirming button pressed) before the press's own flow goes on; and a
// press that only offers new buttons in its window (a panel, a page) is
// followed by each of them, the figures of its panel typed first.

#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/paymentpartswindow.h"
#include "finance/cashdesk/partsdialog.h"
#include "sales/entry/tfrmparcelaspedido.h"
#include "platform/data/query.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QMap>
#include <QLabel>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace walk {

using namespace Qt::StringLiterals;

// The buttons of a window a clerk may press there: in sight, enabled, named,
// no way out of it.
inline QStringList offered(QWidget *window)
{
    QStringList names;
    if (!window)
        return names;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) && b->window() == window
            && b->isVisible() && b->isEnabled() && !b->objectName().isEmpty() && !platform::isWayOut(b)
            && !names.contains(b->objectName()))
            names << b->objectName();
    }
    return names;
}

// The buttons a press brought into sight or enabled.
inline QStringList newlyOffered(QWidget *window, const QStringList &before)
{
    QStringList added;
    for (const QString &name : offered(window)) {
        if (!before.contains(name))
            added << name;
    }
    return added;
}

// The fields a clerk types a figure into: in sight, taking input, empty or
// showing a number.
inline QList<QLineEdit *> figureFields(QWidget *within)
{
    static const QRegularExpression figure(u"^-?[0-9.,]*$"_s);
    QList<QLineEdit *> fields;
    for (QLineEdit *edit : within->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal
            && figure.match(edit->text().trimmed()).hasMatch())
            fields << edit;
    }
    return fields;
}

// A figure typed as a clerk corrects one: 7, or 8 where 7 is shown already,
// the field left with Tab so that its exit step runs.
inline void typeFigure(QLineEdit *edit)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    type(edit, edit->text().trimmed() == u"7" ? u"8"_s : u"7"_s);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The date fields a second step acts on, by window: the new due date of a
// card title. The day after the one shown is typed, as the clerk moves it.
inline void typeNewDate(QWidget *window)
{
    static const QMap<QString, QString> dates{{u"TfrmRelLancCartao"_s, u"edtVencimento"_s}};
    const QString field = dates.value(QString::fromLatin1(window->metaObject()->className()));
    auto *edit = field.isEmpty() ? nullptr : window->findChild<QLineEdit *>(field);
    if (!edit || !edit->isVisible() || !edit->isEnabled())
        return;
    const QDate shown = QDate::fromString(edit->text().trimmed(), u"dd/MM/yyyy"_s);
    if (!shown.isValid())
        return;
    QTest::mouseClick(edit, Qt::LeftButton);
    type(edit, shown.addDays(1).toString(u"dd/MM/yyyy"_s));
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The second step of a press that offered `name`: the figures of the panel
// the button sits in typed, then the button pressed. False when it is there
// no more.
inline bool pressOffered(QWidget *window, const QString &name)
{
    auto *b = window ? window->findChild<QAbstractButton *>(name) : nullptr;
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    typeNewDate(window);
    for (QWidget *panel = b->parentWidget(); panel && panel != window; panel = panel->parentWidget()) {
        const QList<QLineEdit *> fields = figureFields(panel);
        if (fields.isEmpty())
            continue;
        for (QLineEdit *edit : fields)
            typeFigure(edit);
        break;
    }
    const QPointer<QAbstractButton> button(b);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The figures the program keeps for itself (a product's stock) whose change
// counts as the press's own write, by "table.column": in a chain, whose
// second step types the figures of its panel, those the window shows, a
// figure the clerk typed being his own write. Others (a counter a press
// draws from) stay out.
inline QSet<QString> &keptCounted()
{
    static QSet<QString> counted;
    return counted;
}

inline bool leftOut(const QString &table, const QString &column)
{
    return platform::isKeptColumn(table, column) && !keptCounted().contains(table + u'.' + column.toLower());
}

class CountingKept
{
public:
    CountingKept() { keptCounted().clear(); }
    ~CountingKept() { keptCounted().clear(); }
    CountingKept(const CountingKept &) = delete;
    CountingKept &operator=(const CountingKept &) = delete;

    void count(const QString &table, const QSet<QString> &shown)
    {
        for (const QString &column : shown) {
            if (!table.isEmpty() && platform::isKeptColumn(table, column))
                keptCounted() << table + u'.' + column.toLower();
        }
    }
};

// The rows the other desk changed, with those it changed again after the
// first step of a chain: a row changed twice is the one it left last.
template <typename Row, typename Same>
void changeAgain(QList<Row> &rows, const QList<Row> &again, Same same)
{
    for (const Row &row : again) {
        rows.removeIf([&](const Row &r) { return same(r, row); });
        rows << row;
    }
}

// The rows a press had written before the other desk changed them in a
// window the press opened (the part an installments window added, which the
// other desk then read and changed): the clerk's own write, made before the
// other desk's change, so judged as the clerk left it. The other desk's row
// as it left it stays among its rows, so a later write over it still shows.
template <typename Written, typename Row, typename Is>
QList<Written> writtenBeforeOther(const QList<Written> &writtenSoFar, const QList<Row> &changedNow,
                                  Is is)
{
    QList<Written> own;
    for (const Written &w : writtenSoFar) {
        if (std::any_of(changedNow.begin(), changedNow.end(),
                        [&](const Row &r) { return is(w, r); }))
            own << w;
    }
    return own;
}

// Why a chain wrote nothing, in the log: the first thing the window said.
inline QString whyNothing(const QString &then, const QStringList &told)
{
    if (then.isEmpty())
        return {};
    return told.isEmpty() ? u" (nada disse)"_s : u" (disse: "_s + told.first().left(80) + u')';
}

// What the windows a press opened came to, in the log's words.
inline QStringList &openedNotes()
{
    static QStringList notes;
    return notes;
}

// The window's button a caption names, in sight and enabled (or, with
// `disabledToo`, one that typing may enable); a button that writes on the
// way out (a "Sair" that saves) is a confirming one of its window.
inline QAbstractButton *buttonCaptioned(QDialog *window, const QRegularExpression &captions,
                                        bool disabledToo = false, bool writing = false)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() == window && b->isVisible() && (b->isEnabled() || disabledToo)
            && ((!platform::isWayOut(b) && captions.match(platform::plainCaption(b->text()).trimmed()).hasMatch())
                || (writing && platform::writes(b))))
            return b;
    }
    return nullptr;
}

// What the other desk does in a window a press opened, before its confirming
// button is pressed (set for the runs with the other desk).
inline std::function<void(QDialog *)> &beforeConfirming()
{
    static std::function<void(QDialog *)> change;
    return change;
}

inline QAbstractItemView *gridWithRows(QDialog *window)
{
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() == window && view->isVisible() && view->isEnabled() && view->model()
            && view->model()->rowCount() > 0)
            return view;
    }
    return nullptr;
}

// A modal window a press opened, driven as the clerk drives it; gives its
// modal result (-1: the one it set itself by closing). A window it opens in
// turn is closed at once, as is one still open after its steps.
inline int driveOpened(QDialog *window)
{
    static int depth = 0;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    if (depth > 0) {
        openedNotes() << name + u": fechada (aberta por outra janela aberta)"_s;
        return QDialog::Rejected;
    }
    ++depth;
    const auto leave = qScopeGuard([] { --depth; });
    const QPointer<QDialog> w(window);
    QApplication::setActiveWindow(window);
    const auto closed = [&] { return !w || !w->isVisible(); };
    QStringList steps;

    static const QRegularExpression confirm(
        u"^(Processar.*|Confirma.*|Gravar|Salvar|Baixar.*|Quitar.*|Efetuar.*|Finalizar|OK)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    // The parts that pay an order (the checkout split, the order's
    // installments): what is left paid in cash, as one part, and "Sair",
    // which writes them, pressed.
    if (auto *parts = dynamic_cast<PaymentPartsWindow *>(window)) {
        parts->DBLookupComboBox1MouseActivate();
        const int cash = parts->DBLookupComboBox1->findText(u"DINHEIRO"_s, Qt::MatchContains);
        if (parts->DBLookupComboBox1->count() > 0) {
            parts->DBLookupComboBox1->setCurrentIndex(std::max(cash, 0));
            parts->DBLookupComboBox1CloseUp();
            steps << u"escolheu "_s + parts->DBLookupComboBox1->currentText();
        }
        // What is left to pay: the whole order before any part.
        QString left = parts->lblSaldo->text().trimmed();
        if (left.isEmpty()) {
            if (auto *split = dynamic_cast<PartsDialog *>(window))
                left = split->lblValor->text().trimmed();
            else if (auto *plan = dynamic_cast<TfrmParcelasPedido *>(window))
                left = plan->Label3->text().trimmed();
        }
        if (!closed() && parts->edtValor->isEnabled() && !left.isEmpty() && left != u"0,00") {
            type(parts->edtValor, left);
            QTest::mouseClick(parts->Button1, Qt::LeftButton);
            steps << u"somou "_s + left;
        }
        if (!closed() && beforeConfirming())
            beforeConfirming()(window);
        if (!closed() && parts->SpeedButton1->isVisible() && parts->SpeedButton1->isEnabled()) {
            QTest::mouseClick(parts->SpeedButton1, Qt::LeftButton);
            steps << u"confirmou em \"Sair\""_s;
        }
        openedNotes() << name + u": "_s + steps.join(u", "_s) + (closed() ? QString() : u", fechada"_s);
        return closed() ? -1 : int(QDialog::Rejected);
    }
    // Its rows asked for.
    static const QRegularExpression search(u"^(Pesquisar|Pesquisa)$"_s);
    if (QAbstractButton *b = buttonCaptioned(window, search)) {
        QTest::mouseClick(b, Qt::LeftButton);
        steps << u"pesquisou"_s;
    }
    // Its first row picked, as the clerk picks it: a double click, else
    // Enter, else its OK.
    if (!closed()) {
        if (QAbstractItemView *grid = gridWithRows(window)) {
            const QModelIndex first = grid->model()->index(0, 0);
            grid->setCurrentIndex(first);
            const QRect rect = grid->visualRect(first);
            if (rect.isValid())
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
            if (!closed()) {
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Return);
            }
            static const QRegularExpression ok(u"^(OK|Ok|Selecionar|Escolher)$"_s);
            if (!closed()) {
                if (QAbstractButton *b = buttonCaptioned(window, ok))
                    QTest::mouseClick(b, Qt::LeftButton);
            }
            steps << u"escolheu a primeira linha"_s;
        } else if (!buttonCaptioned(window, confirm, true, true)) {
            steps << u"nem linhas a escolher nem botão que confirme"_s;
        }
    }
    // A window that processes something (or edits what the press handed
    // it): its figures typed, the other desk's change made, its confirming
    // button pressed.
    if (!closed() && buttonCaptioned(window, confirm, true, true)) {
        for (QLineEdit *edit : figureFields(window)) {
            if (!closed() && edit->isVisible())
                typeFigure(edit);
        }
        if (QAbstractButton *b = !closed() ? buttonCaptioned(window, confirm, false, true) : nullptr) {
            const QPointer<QAbstractButton> button(b);
            if (beforeConfirming())
                beforeConfirming()(window);
            if (button && button->isVisible() && button->isEnabled()) {
                steps << u"confirmou em \""_s + platform::plainCaption(button->text()) + u'"';
                QTest::mouseClick(button, Qt::LeftButton);
            }
        } else if (!closed()) {
            steps << u"nada a confirmar depois das figuras digitadas"_s;
        }
    }
    const bool itClosed = closed();
    openedNotes() << name + u": "_s + (steps.isEmpty() ? u"nada a fazer nela"_s : steps.join(u", "_s))
                         + (itClosed ? QString() : u", fechada"_s);
    return itClosed ? -1 : int(QDialog::Rejected);
}

// For its life, a modal window a press opens is driven (driveOpened); the
// notes it leaves are those of the windows opened meanwhile.
class FollowOpened
{
public:
    explicit FollowOpened(std::function<void(QDialog *)> otherDesk = {})
    {
        openedNotes().clear();
        beforeConfirming() = std::move(otherDesk);
        tests::dialogs().setLenientModal(driveOpened);
    }
    ~FollowOpened()
    {
        tests::dialogs().setLenientModal({});
        beforeConfirming() = {};
    }
    FollowOpened(const FollowOpened &) = delete;
    FollowOpened &operator=(const FollowOpened &) = delete;

    QStringList notes() const { return openedNotes(); }
};

} // namespace walk
