/*
 * Puts texts into the edits of a window by keys, Ctrl+V and the context menu, and gathers what
 * goes wrong as lines of text instead of stopping at the first. typeEvery drives it: for each
 * input and way, enter empties the field through clearField and puts the text in, then the
 * caller's judge looks at the field at once. The judge can call shownOtherwise for the text and
 * beepsOfLastEntry for the dropped keys, a count kept in one variable for the whole file. A bound
 * edit is typed into on a new row, which is cancelled and not posted here.
 */
#include "tests/screens/figuretyping.h"

#include "tests/screens/demorows.h"
#include "tests/screens/figurekeys.h"
#include "tests/support/widgets.h"

#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/keys.h"
#include "platform/windowregistry.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace figuretyping {

WindowSweep::WindowSweep(const char *kind)
    : m_kind(kind)
{
}

void WindowSweep::init()
{
    // The base fixture comes up before the dialogs turn lenient, and cleanup undoes the two in the
    // opposite order.
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
}

void WindowSweep::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void WindowSweep::cleanupTestCase()
{
    qInfo("%s encontrados: %lld", m_kind, qsizetype(m_found.size()));
    for (const QString &field : std::as_const(m_found))
        qInfo("  %s", qPrintable(field));
}

void rowPerWindow()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

std::unique_ptr<QDialog> shownWindow(const QString &name)
{
    std::unique_ptr<QDialog> window = platform::WindowRegistry::instance().create(name, nullptr);
    if (!window)
        return nullptr;
    // Handed over before show(), so whatever the window does on being shown already has its
    // values.
    handOff(window.get());
    window->show();
    QApplication::setActiveWindow(window.get());
    return window;
}

QString wayName(Way way)
{
    switch (way) {
    case Way::Keys: return u"digitado"_s;
    case Way::CtrlV: return u"colado com Ctrl+V"_s;
    case Way::Menu: return u"colado pelo menu"_s;
    }
    return {};
}

bool ownEdit(const QLineEdit *edit)
{
    const QWidget *parent = edit->parentWidget();
    return parent && !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent)
           && !qobject_cast<const platform::DateEdit *>(edit);
}

void reachable(QLineEdit *edit, QWidget *window)
{
    // A widget stays disabled while an ancestor is, so the whole chain up to the window, itself
    // left out, is enabled.
    for (QWidget *w = edit; w && w != window; w = w->parentWidget())
        w->setEnabled(true);
    edit->setReadOnly(false);
}

QString afterKey(QLineEdit *edit, char key)
{
    // With the edit's signals blocked, nothing connected to them reacts to the probe key. The text
    // it held is not put back.
    const QSignalBlocker quiet(edit);
    edit->clear();
    QTest::keyClick(edit, key);
    const QString text = edit->text();
    edit->clear();
    return text;
}

platform::EditBinder *binderOf(const QLineEdit *edit)
{
    return edit->findChild<platform::EditBinder *>(QString(), Qt::FindDirectChildrenOnly);
}

std::optional<platform::Field *> boundNumber(const QLineEdit *edit, Datasets datasets, const QString &where,
                                             QStringList &faults)
{
    // A null pointer comes back inside a filled optional, so callers tell "no number column" from
    // nullopt, "did not open", by testing the optional first.
    const platform::EditBinder *binder = binderOf(edit);
    platform::Query *query = binder ? binder->query() : nullptr;
    // A list given its statement by a search shows what the search found.
    if (!query || (!query->Active() && query->sql().trimmed().isEmpty())
        || (datasets == Datasets::Writing && query->updateTable().isEmpty()))
        return nullptr;
    try {
        // The field is known only once the dataset is open; one opened here stays open.
        if (!query->Active())
            query->Open();
        platform::Field *field = binder->field();
        return field && field->isNumeric() ? field : nullptr;
    } catch (const platform::DatabaseError &e) {
        faults << u"%1: o conjunto de dados não abre: %2"_s.arg(where, e.serverText());
        return std::nullopt;
    }
}

namespace {

// Set by key entries only; after a paste it still holds the count of the last typed entry.
unsigned long long lastBeeps = 0;

void clearField(QLineEdit *edit, bool bound)
{
    // In the field, as a person is who types there: leaving it is then a
    // real exit. What leaving the field before runs goes first; it may close
    // this one again (a product's rule), move the focus on or save the row.
    for (int tries = 0; tries < 2 && !edit->hasFocus(); ++tries) {
        reachable(edit, edit->window());
        edit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // `bound` promises a binder with a query, since neither is checked. The row left by the entry
    // before is cancelled, so each text starts on a fresh one.
    if (bound) {
        platform::Query *query = binderOf(edit)->query();
        if (query->Editing())
            query->Cancel();
        query->Append();
    }
    // The window may have closed it again as its dataset changed state.
    reachable(edit, edit->window());
    // Emptied by selecting and pressing Delete, so the field goes through its own key handling as
    // under a person's hands.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
}

// False when the field has no such way (a menu of its own).
bool enter(QLineEdit *edit, bool bound, const QString &input, Way way)
{
    clearField(edit, bound);
    switch (way) {
    case Way::Keys: {
        // The platform's count only grows, so this entry's beeps are the difference: 7 before and
        // 8 after is one dropped key.
        const unsigned long long before = platform::beepsGiven();
        // Each character is narrowed to a char, so inputs have to be plain ASCII.
        for (const QChar c : input)
            QTest::keyClick(edit, char(c.unicode()));
        lastBeeps = platform::beepsGiven() - before;
        return true;
    }
    case Way::CtrlV:
        paste(edit, input);
        return true;
    case Way::Menu: {
        if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        // The clipboard is filled before the menu is made, because Qt enables Paste at creation
        // only if there is text to paste, and triggering a disabled action does nothing.
        QGuiApplication::clipboard()->setText(input);
        edit->selectAll();
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        // The menu's paste is the item that shows the paste key beside it.
        const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *action : menu->actions()) {
            if (action->objectName() == u"edit-paste" || action->text().endsWith(pasteKey)) {
                action->trigger();
                return true;
            }
        }
        throw std::runtime_error("o menu do campo não tem \"Colar\"");
    }
    }
    return false;
}

} // namespace

unsigned long long beepsOfLastEntry()
{
    return lastBeeps;
}

QString shownOtherwise(const QLineEdit *edit, bool keyFiltered, const QString &input, Way way, char16_t mark)
{
    const QString shown = edit->text();
    // Typed into a filtered field, "1.500,00" is expected as "1,50000", the second mark dropped;
    // pasted, it is expected unchanged.
    const QString expectedShown = way == Way::Keys && keyFiltered ? figurekeys::typedByKeys(input, mark) : input;
    // Case is ignored, so "1e300" shown as "1E300" passes.
    if (shown.compare(expectedShown, Qt::CaseInsensitive) != 0)
        return u"\"%1\" %2 ficou \"%3\""_s.arg(input, wayName(way), shown);
    return {};
}

QStringList typeEvery(QLineEdit *edit, bool bound, const QString &where, const QStringList &inputs,
                      const std::function<QString(const QString &input, Way way)> &judge)
{
    QStringList faults;
    for (const QString &input : inputs) {
        for (const Way way : {Way::Keys, Way::CtrlV, Way::Menu}) {
            // An exception from one way becomes a fault and the remaining ways and inputs still
            // run.
            try {
                if (!enter(edit, bound, input, way))
                    continue;
                if (const QString wrong = judge(input, way); !wrong.isEmpty())
                    faults << where + u": "_s + wrong;
            } catch (const std::exception &e) {
                faults << u"%1: \"%2\" %3: %4"_s.arg(where, input, wayName(way), QString::fromUtf8(e.what()));
            }
        }
    }
    // The last entry has no successor to cancel its row, so it is cancelled here.
    if (bound && binderOf(edit)->query()->Editing())
        binderOf(edit)->query()->Cancel();
    return faults;
}

QString tablesOf(QWidget *window)
{
    QStringList tables;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        const QString table = q->updateTable();
        // Compared without case, so a table written by two datasets is summed once.
        if (!table.isEmpty() && !tables.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
    if (tables.isEmpty())
        return {};
    platform::StatementResult r =
        tests::TestDatabase::connection().execute(u"checksum table "_s + tables.join(u", "_s), {});
    QStringList sums;
    // The server names each table with its database, so "demo.pedido" is cut to "pedido" and gives
    // "pedido=123".
    while (r.next())
        sums << r.value(0).toString().section(u'.', -1) + u'=' + r.value(1).toString();
    return sums.join(u' ');
}

void showPageOf(QWidget *field)
{
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stacked widget, so it is the page's
        // grandparent. The walk goes on to the window, bringing forward the outer pages of nested
        // tabs too.
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int page = tabs->indexOf(w);
            if (page >= 0)
                tabs->setCurrentIndex(page);
        }
    }
}

} // namespace figuretyping
