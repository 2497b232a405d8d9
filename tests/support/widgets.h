#pragma once

// Helpers of the window tests: controls by name, typing as the user does,
// grids as the user reads them, a search opener that records the picks.

#include "app/searchpick.h"
#include "platform/windowregistry.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QSpontaneKeyEvent>
#include <QWindow>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

template <typename T = QWidget> T *child(QObject *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        QTest::qFail((QStringLiteral("controle não encontrado: ") + QString::fromLatin1(name))
                         .toUtf8()
                         .constData(),
                     __FILE__, __LINE__);
    return w;
}

// What the window manager sends for its close box or Alt+F4: a close from the
// window system, through the window's platform window; then the events it
// leaves are run.
inline void closeByWindowManager(QWidget *window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QObject *target = window->windowHandle() ? static_cast<QObject *>(window->windowHandle()) : window;
    QCoreApplication::sendEvent(target, &close);
    QCoreApplication::processEvents();
}

// Which of the named buttons are enabled, in the order given.
inline QStringList enabledButtons(QObject *window, const QStringList &names)
{
    QStringList on;
    for (const QString &name : names) {
        auto *b = window->findChild<QAbstractButton *>(name);
        if (b && b->isEnabled())
            on << name;
    }
    return on;
}

// Types into an edit as the user would: the field binders see textEdited.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane (an emoji) is one key, both its halves.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, pair ? 2 : 1), Qt::NoModifier);
        i += pair ? 1 : 0;
    }
}

// Tab at the keyboard, as the X server sends it: to the window in front,
// with its character "\t".
inline void pressTab(QWidget *window)
{
    QTest::sendKeyEvent(QTest::Click, window->window()->windowHandle(), Qt::Key_Tab, QStringLiteral("\t"),
                        Qt::NoModifier);
}

// Pastes over what the edit holds as Ctrl+V does, past the keys' filter: the
// text a clerk brings from a spreadsheet or a file.
inline void paste(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->selectAll();
    // Ctrl+V arrives as its control character, as the keyboard sends it.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
}

// Drops the list down as the mouse does (its list may be read again then) and
// picks the item; false when the list does not offer it.
inline bool chooseItem(QComboBox *combo, const QString &item)
{
    combo->showPopup();
    const int index = combo->findText(item);
    combo->hidePopup();
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

// A screen that opens searches and records what they hand back.
class PickOpener : public QDialog
{
public:
    using QDialog::QDialog;
    QStringList log;
    // What the search of that name is given when this window opens it.
    SearchTarget target(const QString &search)
    {
        return {nullptr, [this, search] { log << QStringLiteral("after ") + search; },
                [this, search](const QVariant &value) {
                    log << QStringLiteral("fill %1 %2").arg(search, value.toString());
                    return true;
                }};
    }
    int openSearch(const QString &search)
    {
        return platform::OpenWindowWith(search, this, target(search));
    }
};

// A search opened by a PickOpener, a text typed into its field "Edit1" and
// Enter pressed there, then Down and Enter in its rows: what was seen after
// each step (rows found, the focused control, whether the search is still
// open, what its opener had been handed).
inline QStringList enterInSearchField(const QString &search, const QString &text)
{
    PickOpener opener;
    QStringList seen;
    const auto focused = []() -> QString {
        return QStringLiteral("foco ") +
               (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    };
    const auto given = [&opener]() -> QString { return QStringLiteral("entregue: ") + opener.log.join(u'|'); };
    tests::dialogs().onModal(search, [&](QDialog *d) {
        d->show();
        QApplication::setActiveWindow(d);
        if (!QTest::qWaitForWindowActive(d))
            return 0;
        auto *edit = child<QLineEdit>(d, "Edit1");
        edit->setFocus();
        type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        const platform::Query *rows = child<platform::DBGrid>(d, "DBGrid1")->dataset();
        seen << QStringLiteral("%1 linha(s)").arg(rows->Active() ? rows->RecordCount() : 0)
             << focused() << (d->isVisible() ? QStringLiteral("aberta") : QStringLiteral("fechada"))
             << given();
        if (!d->isVisible())
            return 0;
        QTest::keyClick(edit, Qt::Key_Down);
        seen << focused();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        seen << given();
        return 0;
    });
    opener.openSearch(search);
    return seen;
}

// What enterInSearchField sees of a search whose field's Enter picks nothing,
// with one row found: the value is picked only by Enter in the grid.
inline QStringList enterStaysInSearchField(const QString &search, const QString &picked)
{
    return {QStringLiteral("1 linha(s)"), QStringLiteral("foco Edit1"), QStringLiteral("aberta"),
            QStringLiteral("entregue: "), QStringLiteral("foco DBGrid1"),
            QStringLiteral("entregue: fill %1 %2|after %1").arg(search, picked)};
}

// A grid's rows as the user reads them, one "a|b|c" text per row.
inline QStringList gridRows(platform::DBGrid *grid)
{
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

inline QStringList gridTitles(platform::DBGrid *grid)
{
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// The grid column showing a field, whatever its title says; -1 when none does.
inline int gridFieldColumn(platform::DBGrid *grid, const QString &field)
{
    const QList<platform::GridColumn> columns = grid->datasetModel()->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            return c;
    return -1;
}
