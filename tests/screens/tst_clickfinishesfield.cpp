// A click on a button acts on what the screen shows, formed by its own
// rules: the field being typed is finished first, exactly as leaving it by
// Tab does. Every registered window is brought to where its fields take
// typing as a clerk brings it ("Editar" or "Alterar" on the row it shows, a
// product looked up first where the window starts from a reference, else
// "Novo"); each field whose leaving does something (a figure formed, a name
// looked up, a box, a search) is typed into and each button of the window's
// header pressed while the field keeps the keyboard; each button beside the
// fields ("Inserir", "Incluir Produto", a dialog's "Sair") is pressed once,
// after the field a clerk types last before reaching it. Each press is made
// with the mouse, and by its Alt mnemonic where its caption has one. A
// "Sair" or "Cancelar" is pressed as well: one that writes is a writing
// button and must act as the others do, and one that gives the typing up
// must store what leaving first stores, so a way out that writes without
// finishing the field is found by what it stores. The same typing left
// first and then the same press must give the same boxes and windows, the
// same rows in the window and the same stored rows; a box the field's step
// raised stops the press; where the press after leaving acts, the press
// alone acts too. Then, with nothing typed, right after the window is
// brought to typing and after each button beside the fields that readies
// the next line (a line typed with the demo's codes first, after what a
// clerk does in that window before its first line and what its opener
// hands it; the keyboard back in a field holding what the program put
// there, or left off the fields), every button pressed at once must act as
// it does after a click elsewhere: a figure nobody typed looks nothing up;
// and a button whose press does something after a field was typed and left
// must do it there too, not stay stuck in both ways alike; after a readied
// line the same again once Tab or Shift+Tab has left the field the program
// filled (its step looking that figure up as the clerk's keyboard asks). A
// field that refuses "7" with a box is typed again with a code of the demo
// that exists, and the buttons pressed after it. A button beside the fields
// that waits for a field's step is pressed every way (the mouse, its Alt
// letter, Space and Enter once Tab brought the keyboard there) after the
// line is typed up to that field with the demo's codes, and, where the
// program put a figure there for the clerk to keep, with that figure kept,
// reached by a click and never reached by the keyboard; and by the mouse
// after each field of that line typed without Tab. Each button beside the
// fields is also given Space while the field is still being typed, as a
// button that has the keyboard gets it while a step still waits.
// The windows are found in the registry, so a screen added later is walked
// too; the windows, buttons and presses reached, and those not reached with
// why, are listed at the end.

#include "tests/screens/demorows.h"
#include "tests/screens/walk_typing.h"
#include "tests/support/clerkwalk.h"
#include "tests/support/stockfigures.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "app/tfrmpincipal.h"
#include "finance/payables/payablehandoffs.h"
#include "db/schema.h"
#include "platform/dialogs.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using walk::handedByItsOpener;
using walk::shown;
using walk::showPageOf;
using walk::takesTyping;
using walk::typeFirstLine;
using walk::windowButtons;

QAbstractButton *buttonCaptioned(QWidget *window, QStringView caption)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() == window && b->isVisible() && b->isEnabled()
            && platform::plainCaption(b->text()).compare(caption, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

// Where a clerk starts typing: the row shown opened for changes, else a new
// one. A window that shows a product once its reference is typed (the price
// formation) is shown the demo's ring first, so that "Editar" opens its
// prices to typing.
void bringToTyping(QWidget *window)
{
    if (auto *reference = window->findChild<QLineEdit *>(u"edtRefConf"_s);
        reference && reference->isVisible() && reference->isEnabled()) {
        QTest::mouseClick(reference, Qt::LeftButton);
        type(reference, u"AN0003"_s);
        QTest::keyClick(reference, Qt::Key_Return);
    }
    for (QStringView caption : {u"Editar", u"Alterar", u"Novo"}) {
        if (QAbstractButton *b = buttonCaptioned(window, caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
}

// The letter of a button's Alt mnemonic ("&Salvar [F5]": S), when the
// window gives that letter to no other control.
QChar mnemonicOf(QWidget *window, QAbstractButton *button)
{
    const auto letterOf = [](const QString &text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == u'&' && text[i + 1] != u'&')
                return text[i + 1].toUpper();
            if (text[i] == u'&')
                ++i;
        }
        return QChar();
    };
    const QChar letter = letterOf(button->text());
    if (letter.isNull() || !letter.isLetterOrNumber())
        return {};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w == button || w->window() != window || !w->isVisible())
            continue;
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        if (letterOf(text) == letter)
            return {};
    }
    return letter;
}

// The boxes and windows met, each once: a refusal told again by the press
// after the field was left is the same refusal.
QString dialogsTold(const QList<tests::RecordedDialog> &told)
{
    QStringList texts;
    for (const tests::RecordedDialog &d : told)
        texts << d.text;
    texts.removeDuplicates();
    return texts.join(u" / ");
}

// The row a dataset stands on, as its table stores it now (its key left out:
// two new rows get two keys).
QString storedRow(platform::Query *q)
{
    const QString key = q->keyField();
    if (!q->Active() || q->IsEmpty() || key.isEmpty() || !q->FindField(key) || q->FieldByName(key).IsNull())
        return q->objectName() + u": (nenhuma)";
    QSqlQuery read(tests::TestDatabase::connection().database_());
    read.prepare(u"select * from "_s + q->updateTable() + u" where "_s + key + u" = ?"_s);
    read.addBindValue(q->FieldByName(key).value());
    if (!read.exec() || !read.next())
        return q->objectName() + u": (não gravada)";
    QStringList values;
    const QSqlRecord record = read.record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(key, Qt::CaseInsensitive) != 0)
            values << record.fieldName(i) + u'=' + read.value(i).toString();
    }
    return q->objectName() + u": " + values.join(u'|');
}

// What a click did: the boxes and windows it met, what the window shows
// afterwards and what the rows it was typing into now store.
struct Outcome
{
    QString told;
    QStringList window;
    QStringList stored;
    QString focused;
    // The first press acted; a box came before it acted; the button could be
    // pressed at all (shown, and enabled for a key).
    bool actedFirst = false;
    bool boxBeforeActing = false;
    bool acted = false;
    bool reached = false;
    // The button's own doing: it acted and a box or window came up after it
    // went down, or the window it is on, the rows it was typing into or the
    // window itself (closed) are not as they were just before the press.
    bool effect = false;
    // The button took presses when it was pressed.
    bool enabled = false;
    // Why the press could not be made.
    QString why;
    // The rows that were being changed, as stored afterwards, and just
    // before the press.
    QStringList kept;
    QStringList keptBefore;
};

// How a button is pressed: the mouse, its Alt letter, or Space or Enter
// while it has the keyboard (given it by Tab out of the field, as the clerk
// at the keyboard reaches it).
// SpaceInField: Space given to the button while the field is still being
// typed, as the button that has the keyboard gets it while a step is still
// waiting elsewhere (a figure proposed behind it, a step that failed): the
// press must finish the field first, as every other press does.
enum class Way { Mouse, Mnemonic, Space, Enter, SpaceInField };

// How the field is left first, in the run a press alone is held against: a
// click on another field, or Tab (the clerk's own keyboard, which runs the
// step of a figure nobody typed).
enum class Leave { Click, Tab };

QString wayName(Way way)
{
    switch (way) {
    case Way::Mouse:
        return {};
    case Way::Mnemonic:
        return u"Alt de "_s;
    case Way::Space:
        return u"Espaço em "_s;
    case Way::Enter:
        return u"Enter em "_s;
    case Way::SpaceInField:
        return u"Espaço, o campo por terminar, em "_s;
    }
    return {};
}

// A field typed and left as the clerk leaves it: by Tab, or by Enter where
// the window looks the code up on Enter rather than on leaving the field.
struct Keyed
{
    QString field;
    QString value;
    bool enter = false;
    bool afterLine = false;
};

// What a clerk types around a line where the walk's line alone readies
// none, beside what the two-desk walk types (walk::kBeforeFirstLine): the
// quote's product, looked up by its reference on Enter, before the
// quantity; the cheque a payment of several titles takes, after the line.
const QMap<QString, QList<Keyed>> kClerkTypesHere = {
    {u"TfrmOrcamentoNQ"_s, {{u"edtCodProd"_s, u"AN0003"_s, true}}},
    {u"TfrmPagamentoTitulos"_s, {{u"edtLancamento"_s, u"701"_s, false, true}}},
};

// What the window's opener hands it, beside what the two-desk walk hands
// (walk::handedByItsOpener): the titles a payment by cheques settles
// together, the walk's payable among them.
void handedHere(QWidget *window)
{
    handedByItsOpener(window);
    if (auto *w = dynamic_cast<platform::Takes<ChequePaymentOfTitles> *>(window))
        w->prepare(ChequePaymentOfTitles{
            .coddebitos = {700},
            .codfornec = 1,
            .title = {.coddebito = 700, .codfornec = 1, .fornecedor = {}, .dtvencimento = QDate(2026, 4, 16),
                      .valor = platform::Money(100), .juros = {}, .desconto = {}, .vlpago = platform::Money(100)},
            .refreshList = [] {}});
}

// One press of the walk: what is typed first (nothing, or "7" into a
// field), a button pressed before that readies the next line, the button
// pressed and how, and whether the field is left for another first.
struct Press
{
    QString field;
    QString readying;
    QString button;
    bool leftFirst = false;
    Way way = Way::Mouse;
    // The line typed before the readying button, each field left by Tab.
    QStringList line = {};
    // What is typed into the field: a code nobody has, a code that exists,
    // or nothing (the figure the program put there, kept).
    QString typed = u"7"_s;
    // After the readying button: Tab (1) or Shift+Tab (-1) out of the field
    // it left the keyboard in, its boxes answered, before the press.
    int tabAfterReadying = 0;
    // Typed before the field: a line up to the field whose step enables
    // the button.
    QList<Keyed> before = {};
    Leave leave = Leave::Click;
    // The field holding the figure the program put there is reached by a
    // click before the press; false: the keyboard stays where the line
    // typed before it left it, and the figure is pressed on unreached.
    bool reachField = true;
};

// The rows the windows are handed (handOffRows, handedByItsOpener), by
// table and key: each run starts from them as they were, so that a line one
// run put on a document taken up is not there for the next.
struct HandedRows
{
    const char *table;
    const char *column;
    int key;
};
// Their columns the server takes a value for (not those it works out).
QMap<QString, QString> g_handedColumns;
constexpr HandedRows kHanded[] = {
    {"pedido", "numped", 700},          {"pedidoitens", "numped", 700},
    {"contasreceber", "codrec", 700},   {"contaspagar", "coddebito", 700},
    {"nfsaidas", "numtranssaida", 1},   {"nfsaidasitens", "numtranssaida", 1},
    {"cadmateriaprima", "codmateria", 700}, {"inventarioitens", "codinvent", 700},
};

// What the window that opens another hands it, as that window does: the
// goods for a load are typed into the load the montage made current.
void asItsOpenerOpensIt(const QString &name)
{
    // The cheque a line takes is back in hand: each run puts it on a batch
    // or a payment of its own. Its customer with it, whom a register's walk
    // may have deleted.
    tests::exec(u"set foreign_key_checks = 0"_s);
    tests::putBack(u"cadcliente"_s, u"walk_cadcliente"_s, u"codcli in (select codcli from walk_cheque)"_s);
    tests::putBack(u"contasreceber"_s, u"walk_cheque"_s);
    tests::exec(u"delete from pagtitulo where codrec = 701"_s);
    // The supplier of the handed payable too: the database refuses a payable
    // on a supplier nobody has, and the supplier register's walk deletes one.
    tests::putBack(u"cadfornec"_s, u"walk_cadfornec"_s,
                   u"codfornec in (select codfornec from walk_handed_contaspagar)"_s);
    for (const HandedRows &handed : kHanded) {
        const QString table = QString::fromLatin1(handed.table);
        tests::exec(u"delete from %1 where %2 = ?"_s.arg(table, QString::fromLatin1(handed.column)), {handed.key});
        tests::exec(u"insert into %1 (%2) select %2 from walk_handed_%1"_s.arg(table, g_handedColumns.value(table)));
    }
    tests::exec(u"set foreign_key_checks = 1"_s);
    if (name == u"TfrmLancProdCarregamento"_s) {
        CodLoteAtual = u"1"_s;
        NomeLoteAtual = u"ROTA DO LITORAL OESTE"_s;
        CodFuncLoteAtual = u"3"_s;
    }
}

// Two texts alike but for the numbers of new documents: each run takes the
// next number (a cheque, a sheet, an order), one more than the run before.
bool sameButNewNumbers(const QString &click, const QString &tab)
{
    if (click == tab)
        return true;
    static const QRegularExpression number(u"\\d+"_s);
    const auto split = [](const QString &text) {
        QStringList parts;
        qsizetype at = 0;
        for (const QRegularExpressionMatch &m : number.globalMatch(text)) {
            parts << text.mid(at, m.capturedStart() - at) << m.captured();
            at = m.capturedEnd();
        }
        parts << text.mid(at);
        return parts;
    };
    const QStringList a = split(click), b = split(tab);
    if (a.size() != b.size())
        return false;
    // A barcode ends in its check digit: the number before it is the next one.
    const auto next = [](const QString &was, const QString &is) {
        return is.toLongLong() == was.toLongLong() + 1
               || (was.size() == 13 && is.size() == 13 && is.left(12).toLongLong() == was.left(12).toLongLong() + 1);
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (i % 2 == 0 || !next(a[i], b[i]))
            return false;
    }
    return true;
}

// The first column two rows hold apart, for the message.
QString apart(const QString &click, const QString &tab)
{
    const QStringList a = click.split(u'|'), b = tab.split(u'|');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return u"\"%1\" em vez de \"%2\""_s.arg(a.value(i), b.value(i));
    }
    return {};
}

QMap<QString, QString> byName(const QStringList &lines)
{
    QMap<QString, QString> map;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(u'=');
        const qsizetype colon = line.indexOf(u": ");
        const qsizetype cut = colon >= 0 && (at < 0 || colon < at) ? colon : at;
        map.insert(line.left(cut), line.mid(cut + 1));
    }
    return map;
}

QString difference(const Outcome &click, const Outcome &tab)
{
    if (!sameButNewNumbers(click.told, tab.told))
        return u"caixas \"%1\" em vez de \"%2\""_s.arg(click.told, tab.told);
    for (qsizetype i = 0; i < std::max(click.stored.size(), tab.stored.size()); ++i) {
        const QString a = click.stored.value(i), b = tab.stored.value(i);
        if (!sameButNewNumbers(a, b))
            return u"gravou "_s + apart(a, b);
    }
    const QMap<QString, QString> a = byName(click.window), b = byName(tab.window);
    QStringList names = a.keys() + b.keys();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        // A field shows its figure unformatted while it has the keyboard.
        if (name == click.focused || name == tab.focused)
            continue;
        if (!sameButNewNumbers(a.value(name), b.value(name)))
            return u"mostra em %1 "_s.arg(name) + apart(a.value(name), b.value(name));
    }
    return {};
}

// The fields whose leaving does something (a figure formed, a name looked
// up, a box, a search, a button enabled: the quote's quantity opens its
// "Inserir"), found by typing "7" into each and leaving it by Tab.
QStringList fieldsThatStep(QWidget *at, const QStringList &buttons)
{
    QStringList stepped;
    const QPointer<QWidget> window(at);
    const auto enabled = [&] { return enabledButtons(window, buttons); };
    for (const QString &fieldName : walk::typedFields(window)) {
        auto *field = window ? window->findChild<QWidget *>(fieldName) : nullptr;
        if (field)
            showPageOf(field);
        if (!field || !takesTyping(field) || !QTest::qWaitForWindowActive(window))
            continue;
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            type(edit, u"7"_s);
        else
            QTest::keyClicks(field, u"7"_s);
        const QStringList before = shown(window, fieldName);
        const QStringList enabledBefore = enabled();
        pressTab(window);
        const bool told = !tests::dialogs().take().isEmpty();
        if (!window)
            break;
        if (told || shown(window, fieldName) != before || enabled() != enabledBefore)
            stepped << fieldName;
    }
    return stepped;
}

// The window's buttons on every page of its tabs: the line's button may
// stand on a page behind the one shown (the sale's "Incluir Produto").
QStringList buttonsOnEveryPage(QWidget *window)
{
    QStringList buttons = windowButtons(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shownPage = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabEnabled(page))
                continue;
            tabs->setCurrentIndex(page);
            for (const QString &buttonName : windowButtons(window)) {
                if (!buttons.contains(buttonName))
                    buttons << buttonName;
            }
        }
        tabs->setCurrentIndex(shownPage);
    }
    return buttons;
}

// Shift+Tab at the keyboard, to the window in front.
void pressBacktab(QWidget *window)
{
    QTest::sendKeyEvent(QTest::Click, window->window()->windowHandle(), Qt::Key_Backtab, QString(),
                        Qt::ShiftModifier);
}

// A field typed with key presses and left by Tab; false when it is out of
// reach or a box came up.
bool typeAndTab(QWidget *window, const QString &fieldName, const QString &value, bool enter = false)
{
    auto *field = window ? window->findChild<QWidget *>(fieldName) : nullptr;
    if (!field || !QTest::qWaitForWindowActive(window))
        return false;
    showPageOf(field);
    if (!takesTyping(field))
        return false;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        type(edit, value);
    else
        QTest::keyClicks(field, value);
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        pressTab(window);
    return tests::dialogs().take().isEmpty() && window;
}

bool typeKeyed(QWidget *window, const Keyed &typed)
{
    return typeAndTab(window, typed.field, typed.value, typed.enter);
}

// The line readied as the clerk readies it: what the window looks up on
// Enter first, then the walk's line.
void typeLineHere(QWidget *window, const QString &name, const QStringList &line)
{
    for (const Keyed &typed : kClerkTypesHere.value(name)) {
        if (!typed.afterLine)
            typeKeyed(window, typed);
    }
    if (window)
        typeFirstLine(window, name, line);
    for (const Keyed &typed : kClerkTypesHere.value(name)) {
        if (typed.afterLine && window)
            typeKeyed(window, typed);
    }
}

// The codes of the demo a field may take: its first code, its ring by the
// reference, its service.
const QStringList kDemoCodes{u"1"_s, u"AN0003"_s, u"SE0001"_s};

// A button beside the fields that waits for a field's step (disabled until
// the line's field is left), found as a clerk types the line with the
// demo's codes: the field whose step enables it, the value it took, what is
// typed before it, and whether the field held a figure the program put
// there when the clerk reached it.
struct EnablingStep
{
    QString field;
    QString value;
    QList<Keyed> before;
    bool proposed = false;
};

std::optional<EnablingStep> stepThatEnables(const QString &name, const QString &buttonName, const QStringList &line)
{
    asItsOpenerOpensIt(name);
    const OpenedWindow window(name);
    if (!window || !QTest::qWaitForWindowActive(window))
        return std::nullopt;
    handedHere(window);
    bringToTyping(window);
    tests::dialogs().take();
    // Its page is brought to the front only as the line's fields are: the
    // sale fixes its customer once the lines' page is shown.
    auto *button = window->findChild<QAbstractButton *>(buttonName);
    if (!button || button->isEnabled())
        return std::nullopt;
    // What the clerk types before the line, the line, and what the line
    // leaves out, in that order.
    struct Step
    {
        QString field;
        QStringList values;
        bool enter = false;
    };
    QList<Step> steps;
    for (const walk::SetupStep &step : walk::kBeforeFirstLine.value(name)) {
        if (!step.afterLine && !step.typed.isEmpty())
            steps.append({step.widget, {step.typed}});
    }
    for (const Keyed &typed : kClerkTypesHere.value(name)) {
        if (!typed.afterLine)
            steps.append({typed.field, {typed.value}, typed.enter});
    }
    for (const QString &field : line)
        steps.append({field, kDemoCodes});
    for (const walk::SetupStep &step : walk::kBeforeFirstLine.value(name)) {
        if (step.afterLine && !step.typed.isEmpty())
            steps.append({step.widget, {step.typed}});
    }
    for (const Keyed &typed : kClerkTypesHere.value(name)) {
        if (typed.afterLine)
            steps.append({typed.field, {typed.value}, typed.enter});
    }
    QMap<QString, QString> opened;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        opened.insert(edit->objectName(), edit->text());
    EnablingStep found;
    for (const auto &[fieldName, values, enter] : std::as_const(steps)) {
        auto *field = window ? window->findChild<QLineEdit *>(fieldName) : nullptr;
        if (!field || !window)
            return std::nullopt;
        showPageOf(field);
        if (!takesTyping(field))
            continue;
        const QString held = field->text();
        const bool proposed = !held.trimmed().isEmpty() && held != opened.value(fieldName);
        QString taken;
        for (const QString &value : values) {
            if (typeAndTab(window, fieldName, value, enter)) {
                taken = value;
                break;
            }
        }
        // A field that takes none of them is given back what it held.
        if (taken.isEmpty() && !typeAndTab(window, fieldName, held, enter))
            return std::nullopt;
        if (!window)
            return std::nullopt;
        // Enabled by a code looked up on Enter: no field's leaving enables it.
        if (button->isEnabled() && enter)
            return std::nullopt;
        if (button->isEnabled()) {
            found.field = fieldName;
            found.value = taken.isEmpty() ? held : taken;
            found.proposed = proposed;
            return found;
        }
        found.before.append({fieldName, taken.isEmpty() ? held : taken, enter});
    }
    return std::nullopt;
}

// For each field whose leaving does something and that refuses "7" with a
// box, a code of the demo it takes without one.
QMap<QString, QString> existingCodes(const QString &name, const QStringList &stepped)
{
    QMap<QString, QString> codes;
    asItsOpenerOpensIt(name);
    const OpenedWindow window(name);
    if (!window || !QTest::qWaitForWindowActive(window))
        return codes;
    handedHere(window);
    bringToTyping(window);
    tests::dialogs().take();
    for (const QString &fieldName : stepped) {
        auto *field = window ? window->findChild<QLineEdit *>(fieldName) : nullptr;
        if (!field)
            continue;
        const QString held = field->text();
        if (typeAndTab(window, fieldName, u"7"_s))
            continue;
        for (const QString &value : kDemoCodes) {
            if (typeAndTab(window, fieldName, value)) {
                codes.insert(fieldName, value);
                break;
            }
        }
        if (!codes.contains(fieldName))
            typeAndTab(window, fieldName, held);
        if (!window)
            break;
    }
    tests::dialogs().take();
    return codes;
}

// The window opened afresh and brought to typing; when asked, a button that
// readies the next line pressed; the field clicked and typed into; when
// asked, the field left first for another field by a click, as Tab leaves it
// (a field of the test's own, whose leaving does nothing, so that the press
// finishes no other field's step); then the button pressed. A press that the
// field's step stopped (a box, a search, a figure to mend) is clicked again,
// as the clerk does once it is answered: the two runs then meet the same
// boxes and store the same rows.
Outcome typeAndClick(const QString &name, const Press &press)
{
    Outcome out;
    asItsOpenerOpensIt(name);
    const OpenedWindow window(name);
    if (!window || !QTest::qWaitForWindowActive(window))
        return out;
    handedHere(window);
    auto *elsewhere = new QLineEdit(static_cast<TfrmModelo *>(static_cast<QDialog *>(window))->Panel1);
    elsewhere->setObjectName(u"outroCampoDoTeste"_s);
    elsewhere->setGeometry(0, 0, 30, 20);
    elsewhere->show();
    bringToTyping(window);
    if (!press.readying.isEmpty()) {
        typeLineHere(window, name, press.line);
        if (!window)
            return out;
        auto *readying = window->findChild<QAbstractButton *>(press.readying);
        if (readying)
            showPageOf(readying);
        if (!readying || !readying->isVisible() || !readying->isEnabled()) {
            out.why = u"o botão que prepara a linha não está à mão"_s;
            return out;
        }
        QTest::mouseClick(readying, Qt::LeftButton);
        if (!window || !QTest::qWaitForWindowActive(window))
            return out;
        if (press.tabAfterReadying != 0) {
            tests::dialogs().take();
            if (press.tabAfterReadying > 0)
                pressTab(window);
            else
                pressBacktab(window);
            if (!window || !QTest::qWaitForWindowActive(window))
                return out;
        }
    }
    for (const Keyed &typed : press.before) {
        if (!typeKeyed(window, typed)) {
            out.why = u"a linha até o campo não foi digitada (%1)"_s.arg(typed.field);
            return out;
        }
    }
    tests::dialogs().take();
    QWidget *field = press.field.isEmpty() ? nullptr : window->findChild<QWidget *>(press.field);
    auto *button = window->findChild<QAbstractButton *>(press.button);
    // The button's page in front, then the field's, as the clerk brings them.
    if (button && !button->isVisible())
        showPageOf(button);
    if (field)
        showPageOf(field);
    if ((!press.field.isEmpty() && (!field || !takesTyping(field))) || !button || !button->isVisible()) {
        out.told = u"(campo ou botão fora de alcance)"_s;
        out.why = !button || !button->isVisible() ? u"botão escondido"_s : u"campo fechado à digitação"_s;
        return out;
    }
    if (field && !press.typed.isEmpty()) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            type(edit, press.typed);
        else
            QTest::keyClicks(field, press.typed);
    } else if (field && press.reachField && QApplication::focusWidget() != field) {
        // The clerk reaches the field the program filled with a click.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    }
    if (press.leftFirst && press.leave == Leave::Tab)
        pressTab(window);
    else if (press.leftFirst)
        QTest::mouseClick(elsewhere, Qt::LeftButton);
    if (!window || !QTest::qWaitForWindowActive(window))
        return out;
    // Space and Enter press the button that has the keyboard: the clerk's
    // Tab out of the field brings it there.
    if (press.way == Way::Space || press.way == Way::Enter) {
        if (field && QApplication::focusWidget() == field)
            pressTab(window);
        if (!window || !QTest::qWaitForWindowActive(window))
            return out;
        // Reached from the field Tab went to, which nobody typed.
        if (button->isEnabled() && QApplication::focusWidget() != button)
            button->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != button) {
            out.why = u"o botão não toma o teclado"_s;
            return out;
        }
    }
    QList<QPointer<platform::Query>> typing;
    QList<QPointer<platform::Query>> inserting;
    QList<std::pair<platform::Query *, QVariant>> edited; // a row being changed, by its key
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (q->Editing() && !q->updateTable().isEmpty())
            typing << q;
        if (q->State() == platform::DatasetState::Insert && !q->updateTable().isEmpty())
            inserting << q;
        if (q->State() == platform::DatasetState::Edit && !q->updateTable().isEmpty() && !q->keyField().isEmpty()
            && q->FindField(q->keyField()) && !q->FieldByName(q->keyField()).IsNull())
            edited.append({q, q->FieldByName(q->keyField()).value()});
    }
    // What the rows being changed store, read by the key they had before the
    // press (a way out may move the dataset to another row).
    const auto readEdited = [&] {
        QStringList rows;
        for (const auto &[q, key] : std::as_const(edited)) {
            QSqlQuery read(tests::TestDatabase::connection().database_());
            read.prepare(u"select * from "_s + q->updateTable() + u" where "_s + q->keyField() + u" = ?"_s);
            read.addBindValue(key);
            QStringList values;
            if (read.exec() && read.next()) {
                const QSqlRecord record = read.record();
                for (int i = 0; i < record.count(); ++i)
                    values << record.fieldName(i) + u'=' + read.value(i).toString();
            }
            rows << q->updateTable() + u": " + values.join(u'|');
        }
        return rows;
    };
    // What the window and its rows were just before the press.
    QStringList shownBefore = shown(window);
    shownBefore.removeIf([](const QString &line) { return line.startsWith(u"outroCampoDoTeste="); });
    QStringList storedBefore;
    for (const QPointer<platform::Query> &q : std::as_const(typing))
        storedBefore << storedRow(q);
    const QStringList keptBefore = readEdited();
    out.keptBefore = keptBefore;
    // The boxes up to the moment the button goes down are the finishing's.
    const unsigned long long boxes = platform::boxesShown();
    bool first = true;
    bool pressedFirst = false;
    std::optional<unsigned long long> boxesAtPress;
    QObject::connect(button, &QAbstractButton::pressed, button, [&] {
        if (!boxesAtPress)
            boxesAtPress = platform::boxesShown();
        if (first && !pressedFirst) {
            pressedFirst = true;
            out.boxBeforeActing = platform::boxesShown() != boxes;
        }
    });
    int acted = 0;
    QObject::connect(button, &QAbstractButton::clicked, button, [&acted] { ++acted; });
    const QPointer<QAbstractButton> pressed(button);
    out.enabled = button->isEnabled();
    if (press.way == Way::Mnemonic) {
        // A button waiting for the field's step takes its Alt letter too.
        const QChar letter = mnemonicOf(window, button);
        if (letter.isNull()) {
            out.why = u"sem Alt"_s;
            return out;
        }
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : static_cast<QWidget *>(window),
                        letter.toLatin1(), Qt::AltModifier);
    } else if (press.way == Way::Space) {
        QTest::keyClick(button, Qt::Key_Space);
    } else if (press.way == Way::SpaceInField) {
        // A disabled button holds no keyboard.
        if (!button->isEnabled()) {
            out.why = u"o botão desligado não toma o teclado"_s;
            return out;
        }
        QTest::keyClick(button, Qt::Key_Space);
    } else if (press.way == Way::Enter) {
        QTest::keyClick(button, Qt::Key_Return);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    out.reached = true;
    first = false;
    out.actedFirst = acted > 0;
    out.boxBeforeActing = out.boxBeforeActing && out.actedFirst;
    if (!press.leftFirst && !acted && window && pressed && pressed->isVisible() && pressed->isEnabled()
        && QTest::qWaitForWindowActive(window))
        QTest::mouseClick(pressed, Qt::LeftButton);
    out.acted = acted > 0;
    out.told = dialogsTold(tests::dialogs().take());
    out.kept = readEdited();
    const bool boxAfterPress = boxesAtPress && platform::boxesShown() != *boxesAtPress;
    if (!window) {
        out.effect = out.acted;
        return out;
    }
    out.window = shown(window);
    if (QWidget *f = QApplication::focusWidget(); f && f->window() == window)
        out.focused = f->objectName();
    out.window.removeIf([](const QString &line) { return line.startsWith(u"outroCampoDoTeste="); });
    for (const QPointer<platform::Query> &q : std::as_const(typing)) {
        if (q)
            out.stored << storedRow(q);
    }
    out.effect = out.acted
                 && (boxAfterPress || !window->isVisible() || out.window != shownBefore || out.stored != storedBefore
                     || out.kept != keptBefore);
    // A new row is taken away again, so that the other run's new row is no
    // repeat of it (a cheque or a number registered twice).
    for (const QPointer<platform::Query> &q : std::as_const(inserting)) {
        if (!q)
            continue;
        const QString key = q->keyField();
        if (!q->Active() || q->IsEmpty() || key.isEmpty() || !q->FindField(key) || q->FieldByName(key).IsNull())
            continue;
        // A register's row that money or a document names is no new row of
        // this press: the schema keeps it, and so does the walk.
        QSqlQuery remove(tests::TestDatabase::connection().database_());
        remove.prepare(u"delete from "_s + q->updateTable() + u" where "_s + key + u" = ?"_s);
        remove.addBindValue(q->FieldByName(key).value());
        if (!remove.exec() && remove.lastError().nativeErrorCode() != u"1644"_s) {
            QTest::qFail(qPrintable(remove.lastError().text()), __FILE__, __LINE__);
            return out;
        }
    }
    return out;
}

// What a press alone did apart from the same press after the field was left:
// empty when it acted alike.
QString faultOf(const Outcome &alone, const Outcome &left, bool wayOut)
{
    if (!alone.reached || !left.reached)
        return {};
    // A way out gives the typing up: what it stores is all that counts, and
    // one that stores what leaving first would have formed writes.
    if (wayOut) {
        // Alone it stored nothing: it gave the typing up (what a step stores
        // as the field is left, before the press, is the step's own).
        if (alone.kept == alone.keptBefore)
            return {};
        for (qsizetype i = 0; i < std::max(alone.kept.size(), left.kept.size()); ++i) {
            if (!sameButNewNumbers(alone.kept.value(i), left.kept.value(i)))
                return u"sai gravando sem terminar o campo: gravou "_s
                       + apart(alone.kept.value(i), left.kept.value(i));
        }
        return {};
    }
    if (alone.boxBeforeActing)
        return u"a caixa do campo (\"%1\") não parou o botão"_s.arg(alone.told);
    // Nothing stood in the way after leaving, nor alone: the press alone acts.
    if (left.actedFirst && left.told.isEmpty() && alone.told.isEmpty() && !alone.actedFirst)
        return u"o clique se perdeu (depois de sair do campo, age)"_s;
    const QString apartFrom = difference(alone, left);
    if (apartFrom.isEmpty())
        return {};
    const auto acting = [](const Outcome &o) {
        return o.actedFirst ? u"agiu ao 1º clique"_s : o.acted ? u"agiu ao 2º clique"_s : u"não agiu"_s;
    };
    return apartFrom + u" (só: %1; depois de sair: %2)"_s.arg(acting(alone), acting(left));
}

// The registers the demo company fills.
const QStringList kRegisters = {u"cadprod"_s, u"cadfornec"_s, u"cadfunc"_s, u"cadcliente"_s, u"cadsecao"_s,
                                u"caddepartamento"_s, u"cadlote"_s, u"cadbanco"_s, u"cadcontagerencial"_s,
                                u"cadgrupoconta"_s};

} // namespace

class TestClickFinishesField : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void clickActsAsTabThenClick_data();
    void clickActsAsTabThenClick();
    void aWayOutThatStoresTheTypingIsMarked_data();
    void aWayOutThatStoresTheTypingIsMarked();
    void aCodeItsStepDidNotFindIsNotSaved_data();
    void aCodeItsStepDidNotFindIsNotSaved();

private:
    QMap<QString, QStringList> m_found;
    QMap<QString, QStringList> m_notReached;
    QMap<QString, QStringList> m_skipped;
    QMap<QString, QSet<QString>> m_buttonsReached;
    // Each window's ways out pressed after a change typed, and what each
    // did with it.
    QMap<QString, QStringList> m_wayOuts;
    // The buttons beside the fields a field's step enables.
    QMap<QString, QStringList> m_enabled;
    QElapsedTimer m_clock;
};

void TestClickFinishesField::initTestCase()
{
    // The log at the end lists what was reached; the offscreen desktop's
    // word on every list dropped down would crowd it out.
    clerkwalk::g_nextHandler = qInstallMessageHandler(clerkwalk::quietAboutMenus);
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
    walk::seedChequeInHand();
    tests::exec(u"create table walk_cheque as select * from contasreceber where codrec = 701"_s);
    // A stock count opened and not yet applied, for the count's lines.
    tests::exec(u"insert into inventario (codinvent, dtinvent, codusur, usuario) "
                u"values (700, '2026-03-16', 1, 'ADMIN')"_s);
    // The CFOPs the invoice typing screens read, as a company that types
    // invoices and "notas a negociar" sets them: their fields' steps then
    // find what they look up.
    tests::exec(u"update cadparametos set cfop_venda_dentro_estado = '5102', cfop_venda_fora_estado = '6102', "
                u"codcli_empresa = 2, CFOPNotaNegociarDentro = 5917, CFOPNotaNegociarFora = 6917, "
                u"CFOPNFConsolidada = 5929"_s);
    // The demo's first product holds fiscal stock beyond its physical one, as
    // a shop that buys with invoices and sells some without: a "nota a
    // negociar" takes it as its line.
    tests::fiscalStockTo(1, tests::storedStock("qtestoque", 1) + stock::Quantity(100));
    for (const QString &table : kRegisters)
        tests::exec(u"create table walk_%1 as select * from %1"_s.arg(table));
    for (const HandedRows &handed : kHanded) {
        const QString table = QString::fromLatin1(handed.table);
        tests::exec(u"create table walk_handed_%1 as select * from %1 where %2 = ?"_s.arg(
                        table, QString::fromLatin1(handed.column)),
                    {handed.key});
        g_handedColumns.insert(
            table, tests::scalar(u"select group_concat(concat('`', column_name, '`')) from information_schema.columns "
                                 u"where table_schema = database() and table_name = ? "
                                 u"and extra not like '%GENERATED%'"_s,
                                 {table})
                       .toString());
    }
    // For the log only: how long the walk takes is no verdict.
    m_clock.start();
}

void TestClickFinishesField::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
    // No load is current but where the window's opener makes one.
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
    // Each window starts from the demo's registers as they were: the walk
    // saves and deletes the rows it is shown (a supplier, a product), and a
    // line is typed with the demo's codes.
    tests::exec(u"set foreign_key_checks = 0"_s);
    for (const QString &table : kRegisters)
        tests::putBack(table, u"walk_"_s + table);
    tests::exec(u"set foreign_key_checks = 1"_s);
}

void TestClickFinishesField::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

// The log says what was reached, a line a window: the presses made (the
// field typed, or left untouched after the button that readies the next
// line; the button clicked or pressed by its Alt), the buttons pressed, and
// what could not be pressed, and why.
void TestClickFinishesField::cleanupTestCase()
{
    qsizetype presses = 0;
    for (const QStringList &labels : std::as_const(m_found))
        presses += labels.size();
    qsizetype skipped = 0;
    for (const QStringList &windows : std::as_const(m_skipped))
        skipped += windows.size();
    qsizetype buttonCount = 0;
    for (const QSet<QString> &names : std::as_const(m_buttonsReached))
        buttonCount += names.size();
    qInfo("janelas percorridas: %lld; botões alcançados: %lld; toques: %lld; janelas não percorridas: %lld; "
          "em %lld s",
          qsizetype(m_found.size()), buttonCount, presses, skipped, m_clock.elapsed() / 1000);
    for (const auto &[window, labels] : m_found.asKeyValueRange()) {
        QStringList names = m_buttonsReached.value(window).values();
        names.sort();
        qInfo("%s: %lld toques; botões: %s", qPrintable(window), labels.size(), qPrintable(names.join(u", ")));
        if (m_enabled.contains(window))
            qInfo("  botões que o passo de um campo liga: %s", qPrintable(m_enabled.value(window).join(u"; ")));
        if (m_notReached.contains(window))
            qInfo("  não feitos: %s", qPrintable(m_notReached.value(window).join(u"; ")));
        qInfo("  %s", qPrintable(labels.join(u"; ")));
    }
    for (const auto &[why, windows] : m_skipped.asKeyValueRange())
        qInfo("não percorridas (%s): %s", qPrintable(why), qPrintable(windows.join(u", ")));
    for (const auto &[window, presses] : m_wayOuts.asKeyValueRange())
        qInfo("saídas de %s após digitar: %s", qPrintable(window), qPrintable(presses.join(u"; ")));
}

void TestClickFinishesField::clickActsAsTabThenClick_data()
{
    QTest::addColumn<QString>("name");
    // The part of the registry this run walks ("2/2": every second window
    // from the second), so that the parts run side by side.
    const QStringList part = qEnvironmentVariable("TARVELO_WALK_PART", u"1/1"_s).split(u'/');
    const int at = part.value(0).toInt() - 1;
    const int parts = std::max(1, part.value(1).toInt());
    int i = 0;
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        if (i++ % parts == at)
            QTest::newRow(qPrintable(name)) << name;
    }
}

void TestClickFinishesField::clickActsAsTabThenClick()
{
    QFETCH(QString, name);
    // The fields whose leaving does something, found by leaving each of
    // them by Tab once; the buttons of the window; the field holding the
    // keyboard once the window is brought to typing.
    QStringList stepped;
    QStringList buttons;
    QStringList wayOuts;
    QStringList withMnemonic;
    QStringList inHeader;
    QMap<QString, QString> lineButtons;
    QMap<QString, QString> typedBefore;
    QMap<QString, QStringList> fieldsBefore; // the fields whose leaving does something before a button
    QString startsIn;
    {
        asItsOpenerOpensIt(name);
    const OpenedWindow window(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        handedHere(window);
        auto *modelo = dynamic_cast<TfrmModelo *>(static_cast<QDialog *>(window));
        if (!modelo) {
            m_skipped[u"não deriva da janela modelo"_s] << name;
            return;
        }
        bringToTyping(window);
        tests::dialogs().take();
        buttons = buttonsOnEveryPage(window);
        for (const QString &buttonName : std::as_const(buttons)) {
            auto *b = window->findChild<QAbstractButton *>(buttonName);
            if (platform::isWayOut(b))
                wayOuts << buttonName;
            if (!mnemonicOf(window, b).isNull())
                withMnemonic << buttonName;
            if (modelo->Panel1->isAncestorOf(b))
                inHeader << buttonName;
        }
        if (QWidget *f = QApplication::focusWidget(); f && f->window() == window && takesTyping(f))
            startsIn = f->objectName();
        stepped = fieldsThatStep(window, buttons);
        if (window) {
            walk::BesideFields beside = walk::besideFields(window, stepped, buttons, inHeader, wayOuts);
            typedBefore = std::move(beside.typedBefore);
            lineButtons = std::move(beside.lineButtons);
            fieldsBefore = std::move(beside.fieldsBefore);
        }
    }
    if (stepped.isEmpty()) {
        m_skipped[u"nenhum campo cuja saída faça algo"_s] << name;
        return;
    }
    QStringList faults;
    // What each button did pressed after a field typed and left: where it
    // acted, a press after a readied line must act too.
    QMap<QString, bool> actsAfterTyping;
    const auto check = [&](const Press &press, const QString &label) {
        Press left = press;
        left.leftFirst = true;
        left.way = Way::Mouse;
        left.reachField = true;
        // The press alone first: a save it made stale is then typed over by
        // the second run, whose leaving forms it again and shows the two apart.
        const Outcome alone = typeAndClick(name, press);
        if (press.way == Way::Mnemonic && !alone.reached) {
            if (alone.why != u"sem Alt"_s)
                m_notReached[name] << label + u": " + alone.why;
            return;
        }
        const Outcome after = typeAndClick(name, left);
        if (!alone.reached || !after.reached) {
            m_notReached[name] << label + u": " + (alone.reached ? after.why : alone.why);
            return;
        }
        if (!press.field.isEmpty() && after.effect)
            actsAfterTyping[press.button] = true;
        QString wrong = faultOf(alone, after, wayOuts.contains(press.button));
        // A line readied, nothing typed since: a button that acts once a
        // field was typed and left must act now too; both ways stuck alike
        // is the click lost all the same (a figure nobody typed looked up
        // at every press, or the button's own doing refused once a line is
        // there).
        if (wrong.isEmpty() && !press.readying.isEmpty() && alone.enabled && !alone.effect && !after.effect
            && actsAfterTyping.value(press.button))
            wrong = u"o botão não age, nem depois de sair do campo (após digitar um campo, age)%1"_s.arg(
                alone.told.isEmpty() ? QString() : u": \"%1\""_s.arg(alone.told));
        m_found[name] << label + (wrong.isEmpty() ? QString() : u"  FALHA"_s);
        m_buttonsReached[name].insert(press.button);
        if (!wrong.isEmpty())
            faults << label + u": " + wrong;
    };
    const auto pressEachWay = [&](const QString &fieldName, const QString &readying, const QString &buttonName,
                                  const QString &label) {
        check(Press{fieldName, readying, buttonName, false, Way::Mouse}, label + buttonName);
        if (withMnemonic.contains(buttonName))
            check(Press{fieldName, readying, buttonName, false, Way::Mnemonic}, label + u"Alt de " + buttonName);
    };
    // Typed, then each button pressed: by the mouse, and by its mnemonic.
    // The header's buttons after each such field; each button beside the
    // fields ("Inserir", "Incluir Produto", a "Sair" of a dialog) once,
    // after the field typed last before it: the fields' kinds are met by the
    // header's buttons already, and the whole cross would not end in time.
    for (const QString &fieldName : std::as_const(stepped)) {
        for (const QString &buttonName : std::as_const(inHeader))
            pressEachWay(fieldName, {}, buttonName, fieldName + u" × ");
    }
    for (const auto &[buttonName, fieldName] : typedBefore.asKeyValueRange()) {
        pressEachWay(fieldName, {}, buttonName, fieldName + u" × ");
        if (!wayOuts.contains(buttonName))
            check(Press{fieldName, {}, buttonName, false, Way::SpaceInField},
                  fieldName + u" × "_s + wayName(Way::SpaceInField) + buttonName);
    }
    // A code that exists, where "7" is none: the step finds what it looks
    // up (a name shown, the lines aligned, the next field proposed), and the
    // press acts on what it formed.
    const QMap<QString, QString> existing = existingCodes(name, stepped);
    for (const auto &[fieldName, code] : existing.asKeyValueRange()) {
        QStringList pressed = inHeader;
        for (const auto &[buttonName, typedLast] : typedBefore.asKeyValueRange()) {
            if (typedLast == fieldName)
                pressed << buttonName;
        }
        for (const QString &buttonName : std::as_const(pressed)) {
            Press press{fieldName, {}, buttonName};
            press.typed = code;
            check(press, fieldName + u"="_s + code + u" × "_s + buttonName);
            if (withMnemonic.contains(buttonName)) {
                press.way = Way::Mnemonic;
                check(press, fieldName + u"="_s + code + u" × Alt de "_s + buttonName);
            }
        }
    }
    // A button that waits for a field's step ("Inserir" once the cheque is
    // found, "Incluir Produto" once the price is left), the line typed up to
    // that field with the demo's codes: pressed every way while the field is
    // being typed, and, where the program put a figure in it for the clerk
    // to keep, with that figure kept. Space and Enter press it once Tab has
    // brought the keyboard there.
    for (const auto &[buttonName, typedLast] : typedBefore.asKeyValueRange()) {
        if (wayOuts.contains(buttonName))
            continue;
        const std::optional<EnablingStep> enabling = stepThatEnables(name, buttonName, fieldsBefore.value(buttonName));
        if (!enabling)
            continue;
        m_enabled[name] << enabling->field + u" liga "_s + buttonName;
        const QString line = u"linha até "_s + enabling->field + u"="_s + enabling->value + u" × "_s;
        if (!withMnemonic.contains(buttonName))
            m_notReached[name] << line + u"Alt de "_s + buttonName + u": sem letra de Alt"_s;
        for (Way way : {Way::Mouse, Way::Mnemonic, Way::Space, Way::Enter}) {
            if (way == Way::Mnemonic && !withMnemonic.contains(buttonName))
                continue;
            Press press{enabling->field, {}, buttonName, false, way};
            press.typed = enabling->value;
            press.before = enabling->before;
            // Space and Enter come after Tab: held against Tab and the mouse.
            if (way == Way::Space || way == Way::Enter)
                press.leave = Leave::Tab;
            check(press, line + wayName(way) + buttonName);
        }
        // Each field of the line typed without Tab, the line typed up to
        // it: the press finishes it, and every step it leads to (the next
        // field its step moves the keyboard to, the figure it proposes).
        for (qsizetype i = 0; i < enabling->before.size(); ++i) {
            const Keyed &typedLast = enabling->before.at(i);
            if (typedLast.enter)
                continue;
            Press press{typedLast.field, {}, buttonName};
            press.typed = typedLast.value;
            press.before = enabling->before.mid(0, i);
            check(press, u"linha até "_s + typedLast.field + u"="_s + typedLast.value + u" sem Tab × "_s
                             + buttonName);
        }
        if (!enabling->proposed)
            continue;
        // The figure proposed kept: reached by a click, and never reached
        // by the keyboard (left where the line's last Tab put it).
        for (const bool reached : {true, false}) {
            for (Way way : {Way::Mouse, Way::Mnemonic, Way::Space, Way::Enter}) {
                if (way == Way::Mnemonic && !withMnemonic.contains(buttonName))
                    continue;
                if (reached && (way == Way::Space || way == Way::Enter))
                    continue;
                Press press{enabling->field, {}, buttonName, false, way};
                press.typed.clear();
                press.before = enabling->before;
                press.leave = Leave::Tab;
                press.reachField = reached;
                check(press, enabling->field + (reached ? u" proposto × "_s : u" proposto, não alcançado × "_s)
                                 + wayName(way) + buttonName);
            }
        }
    }
    // Nothing typed: the figure the program put in the field with the
    // keyboard, right after the window is brought to typing and after each
    // button that readies the next line, looks nothing up when a press
    // leaves it.
    // The readying button, and where it leaves the keyboard: a field
    // holding what the program put there, or no field at all (the button
    // itself, or nothing where the line's button turns itself off).
    QList<std::pair<QString, QString>> untouched;
    if (stepped.contains(startsIn))
        untouched.append({QString(), startsIn + u" intocado"});
    // The buttons beside the fields that ready the next line ("Inserir",
    // "Incluir Produto"), pressed after a line typed as the clerk types it
    // (else with nothing typed); the header's "Novo" readies the window
    // itself.
    QMap<std::pair<QString, QString>, QStringList> lineTyped;
    for (const QString &readying : lineButtons.keys()) {
        QString why; // why no line was readied, for the log
        bool readied = false;
        for (const QStringList &line : {fieldsBefore.value(readying), QStringList()}) {
            asItsOpenerOpensIt(name);
    const OpenedWindow window(name);
            if (!window || !QTest::qWaitForWindowActive(window))
                break;
            handedHere(window);
            bringToTyping(window);
            typeLineHere(window, name, line);
            tests::dialogs().take();
            auto *b = window ? window->findChild<QAbstractButton *>(readying) : nullptr;
            if (b)
                showPageOf(b);
            if (!b || !b->isVisible() || !b->isEnabled() || platform::isWayOut(b)) {
                if (why.isEmpty())
                    why = u"o botão ficou desligado"_s;
                continue;
            }
            const QPointer<QWidget> before = QApplication::focusWidget();
            const auto *beforeEdit = qobject_cast<QLineEdit *>(before.data());
            const QString textBefore = beforeEdit ? beforeEdit->text() : QString();
            // The lists the window shows, by their rows: a line added grows one.
            const auto rowsShown = [&window] {
                QMap<QString, int> rows;
                for (platform::Query *q : window->findChildren<platform::Query *>()) {
                    if (q->Active() && !q->objectName().isEmpty())
                        rows.insert(q->objectName(), q->RecordCount());
                }
                return rows;
            };
            const QMap<QString, int> rowsBefore = rowsShown();
            int acted = 0;
            QObject::connect(b, &QAbstractButton::clicked, b, [&acted] { ++acted; });
            QTest::mouseClick(b, Qt::LeftButton);
            const QString told = dialogsTold(tests::dialogs().take());
            if (!window || !acted) {
                if (why.isEmpty())
                    why = u"o botão não agiu"_s;
                continue;
            }
            auto *f = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            // Nothing was typed since: the field holds what the program put there.
            if (f && f->window() == window && takesTyping(f) && !f->objectName().isEmpty()
                && (f != before || f->text() != textBefore)) {
                untouched.append({readying, f->objectName() + u" intocado"});
                lineTyped.insert(untouched.last(), line);
                readied = true;
                break;
            }
            // A line added with no box, the keyboard left off the fields:
            // the presses that follow leave no field, and still act.
            bool lineAdded = false;
            for (const auto &[list, rows] : rowsShown().asKeyValueRange())
                lineAdded = lineAdded || rows > rowsBefore.value(list, 0);
            if (told.isEmpty() && lineAdded && !(f && f->window() == window && takesTyping(f))) {
                QWidget *focus = QApplication::focusWidget();
                untouched.append({readying, u"teclado em "_s
                                                + (focus && focus->window() == window ? focus->objectName()
                                                                                      : u"nenhum controle"_s)});
                lineTyped.insert(untouched.last(), line);
                readied = true;
                break;
            }
            if (why.isEmpty() || why == u"o botão ficou desligado"_s)
                why = !told.isEmpty() ? u"\"%1\""_s.arg(told)
                                      : u"o teclado não ficou num campo (%1)"_s.arg(
                                            QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                        : u"nenhum"_s);
        }
        if (!readied)
            m_notReached[name] << u"linha preparada por "_s + readying + u": " + why;
    }
    // Each button of the window then pressed at once, by the mouse: the
    // header's and those beside the fields.
    // After a readied line, Tab and Shift+Tab out of the field the program
    // filled too, as the clerk at the keyboard moves on (its step looks the
    // figure up, its boxes answered): the figure is no more the clerk's for
    // that, and each button acts as after a click elsewhere.
    for (const auto &[readying, where] : std::as_const(untouched)) {
        const bool inField = !readying.isEmpty() && where.endsWith(u" intocado");
        for (int tab : {0, 1, -1}) {
            if (tab != 0 && !inField)
                continue;
            const QString moved = tab > 0 ? u", Tab"_s : tab < 0 ? u", Shift+Tab"_s : QString();
            for (const QString &buttonName : std::as_const(buttons)) {
                if (buttonName == readying)
                    continue;
                Press press{{}, readying, buttonName, false, Way::Mouse, lineTyped.value({readying, where})};
                press.tabAfterReadying = tab;
                check(press, (readying.isEmpty() ? u"ao abrir"_s : u"após "_s + readying) + u", "_s + where + moved
                                 + u" × "_s + buttonName);
            }
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(name + u":\n    "_s + faults.join(u"\n    "_s)));
}

void TestClickFinishesField::aWayOutThatStoresTheTypingIsMarked_data()
{
    clickActsAsTabThenClick_data();
}

// A "Sair" or "Cancelar" whose press stores what was typed writes, whatever
// its caption: its window marks it (platform::markWrites), so that it
// finishes the field being typed first, as every writing button does. Each
// registered window is brought to a row taken up and a change typed into a
// field bound to it, as a clerk types it; each of its "Sair" and
// "Cancelar" is then pressed on a fresh copy, and one that leaves the change
// stored without being marked is named. A way out found here by what it
// does, not by reading its handler, covers the writes a handler makes
// through any call.
void TestClickFinishesField::aWayOutThatStoresTheTypingIsMarked()
{
    QFETCH(QString, name);
    QStringList leaving;
    {
        asItsOpenerOpensIt(name);
        const OpenedWindow window(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (!dynamic_cast<TfrmModelo *>(static_cast<QDialog *>(window)))
            return;
        for (const QString &buttonName : windowButtons(window)) {
            if (platform::leavesWindow(window->findChild<QAbstractButton *>(buttonName)))
                leaving << buttonName;
        }
    }
    tests::dialogs().take();
    QStringList faults;
    for (const QString &buttonName : std::as_const(leaving)) {
        asItsOpenerOpensIt(name);
        const OpenedWindow window(name);
        if (!window || !QTest::qWaitForWindowActive(window))
            continue;
        handedHere(window);
        bringToTyping(window);
        tests::dialogs().take();
        const QString typed = window ? walk::typeChange(window) : QString();
        tests::dialogs().take();
        if (typed.isEmpty() || !window)
            break; // no row of this window takes a change: none of its ways out is judged
        // The row the change went into, by its key, and its column as stored.
        platform::Query *q = nullptr;
        std::optional<platform::ColumnInfo> column;
        for (platform::FieldBinder *binder : window->findChildren<platform::FieldBinder *>()) {
            if (binder->fieldName() == typed && binder->query() && binder->query()->Editing() && binder->field()) {
                q = binder->query();
                column = q->columnOf(*binder->field());
            }
        }
        const QString key = q ? q->keyField() : QString();
        if (!q || !column || key.isEmpty() || !q->FindField(key) || q->FieldByName(key).IsNull())
            continue;
        const QString table = q->updateTable();
        const QVariant keyValue = q->FieldByName(key).value();
        const QString columnName = column->name;
        const auto stored = [&] {
            return tests::scalar(u"select coalesce(concat('<', `%1`, '>'), '<nulo>') from `%2` where `%3` = ?"_s.arg(columnName, table, key),
                                 {keyValue})
                .toString();
        };
        auto *button = window->findChild<QAbstractButton *>(buttonName);
        if (!button || !button->isVisible() || !button->isEnabled())
            continue;
        const bool marked = platform::writes(button);
        const QString before = stored();
        QTest::mouseClick(button, Qt::LeftButton);
        tests::dialogs().take();
        const QString after = stored();
        // A row given up by the press (a document cancelled) stores nothing typed.
        const bool storesTyping = !after.isEmpty() && after != before;
        m_wayOuts[name] << u"%1 após digitar %2: %3%4"_s.arg(buttonName, typed,
                                                              storesTyping ? u"grava"_s : u"não grava"_s,
                                                              marked ? u" (marcada)"_s : QString());
        if (storesTyping && !marked)
            faults << u"%1 grava %2.%3 digitado sem terminar o campo antes: falta platform::markWrites"_s.arg(
                buttonName, table, columnName);
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(name + u":\n    "_s + faults.join(u"\n    "_s)));
}

void TestClickFinishesField::aCodeItsStepDidNotFindIsNotSaved_data()
{
    clickActsAsTabThenClick_data();
}

namespace {

// The field's binder: the column its text goes to.
platform::FieldBinder *binderOf(QWidget *field)
{
    return field ? field->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// What the row the field is bound to stores in its column, by the row's key
// ("" when the row or the column is not there).
QString storedUnder(platform::FieldBinder *binder)
{
    platform::Query *q = binder ? binder->query() : nullptr;
    if (!q || !binder->field() || !q->Active() || q->IsEmpty() || q->updateTable().isEmpty())
        return {};
    const QString key = q->keyField();
    const std::optional<platform::ColumnInfo> column = q->columnOf(*binder->field());
    if (key.isEmpty() || !column || !q->FindField(key) || q->FieldByName(key).IsNull())
        return {};
    return tests::scalar(u"select `%1` from `%2` where `%3` = ?"_s.arg(column->name, q->updateTable(), key),
                         {q->FieldByName(key).value()})
        .toString();
}

} // namespace

// A code typed into a field bound to the row and refused by the field's step
// (its words that it was not found, a list opened and left without a pick)
// is no code of the row: the window's "Salvar" pressed next, from another
// field, must not store it without a word. Each registered window is
// brought to typing; each bound field whose leaving by Tab says so for "7"
// is typed so, and each "Salvar" or "Gravar" of its header pressed.
void TestClickFinishesField::aCodeItsStepDidNotFindIsNotSaved()
{
    QFETCH(QString, name);
    QStringList lookedUp;
    QStringList saving;
    {
        asItsOpenerOpensIt(name);
        const OpenedWindow window(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *modelo = dynamic_cast<TfrmModelo *>(static_cast<QDialog *>(window));
        if (!modelo)
            return;
        handedHere(window);
        bringToTyping(window);
        tests::dialogs().take();
        for (const QString &buttonName : windowButtons(window)) {
            auto *b = window->findChild<QAbstractButton *>(buttonName);
            const QString caption = b ? platform::plainCaption(b->text()) : QString();
            if (b && modelo->Panel1->isAncestorOf(b) && !platform::isWayOut(b)
                && (caption.startsWith(u"Salvar", Qt::CaseInsensitive)
                    || caption.startsWith(u"Gravar", Qt::CaseInsensitive)))
                saving << buttonName;
        }
        if (saving.isEmpty())
            return;
        for (const QString &fieldName : walk::typedFields(window)) {
            auto *field = window ? window->findChild<QLineEdit *>(fieldName) : nullptr;
            if (!field || !binderOf(field))
                continue;
            const QString held = field->text();
            showPageOf(field);
            if (!takesTyping(field))
                continue;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            type(field, u"7"_s);
            pressTab(window);
            if (!window)
                break;
            // Its words that the code was not found, or a list to find it in.
            const QList<tests::RecordedDialog> told = tests::dialogs().take();
            if (std::any_of(told.cbegin(), told.cend(), [](const tests::RecordedDialog &d) {
                    return d.kind == tests::RecordedDialog::Kind::Modal
                           || (d.kind == tests::RecordedDialog::Kind::Box
                               && d.text.contains(u"encontrad", Qt::CaseInsensitive));
                }))
                lookedUp << fieldName;
            typeAndTab(window, fieldName, held);
            tests::dialogs().take();
        }
    }
    QStringList faults;
    for (const QString &fieldName : std::as_const(lookedUp)) {
        for (const QString &buttonName : std::as_const(saving)) {
            asItsOpenerOpensIt(name);
            const OpenedWindow window(name);
            if (!window || !QTest::qWaitForWindowActive(window))
                continue;
            handedHere(window);
            bringToTyping(window);
            tests::dialogs().take();
            auto *field = window->findChild<QLineEdit *>(fieldName);
            auto *button = window->findChild<QAbstractButton *>(buttonName);
            if (!field || !button)
                continue;
            showPageOf(field);
            if (!takesTyping(field))
                continue;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            type(field, u"7"_s);
            pressTab(window);
            tests::dialogs().take();
            if (!window || !button->isVisible() || !button->isEnabled())
                continue;
            QPointer<platform::FieldBinder> binder = binderOf(field);
            QTest::mouseClick(button, Qt::LeftButton);
            const QString told = dialogsTold(tests::dialogs().take());
            const QString stored = window && binder ? storedUnder(binder) : QString();
            m_found[name] << fieldName + u"=7 recusado × "_s + buttonName;
            if (told.isEmpty() && stored.trimmed() == u"7")
                faults << u"%1 gravou o código \"7\" que o passo de %2 não encontrou, sem palavra"_s.arg(buttonName,
                                                                                                     fieldName);
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(name + u":\n    "_s + faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestClickFinishesField)
#include "tst_clickfinishesfield.moc"
