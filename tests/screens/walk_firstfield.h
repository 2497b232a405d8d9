#pragma once

// The walk's reach into windows that offer nothing to press until the clerk
// types the code of a row: the code of a row the walk's database holds is
// typed with key presses into the window's first enabled field, left by Tab,
// as the clerk looks the row up; the window then shows the row and offers
// its buttons. A small table names the field where it is not the first, and
// the list whose row the clerk then chooses.

#include "core/stock/stockwriter.h"
#include "platform/wayout.h"
#include "stock/inventory/inventorycounts.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace walk {

// Whether the window's class takes a value from its opener (a
// platform::Takes<T> among its bases): those are brought to a row by what
// they are handed, not by typing.
inline bool takesFromOpener(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const bool takes = status == 0 && QByteArrayView(name).startsWith("platform::Takes<");
    std::free(name);
    if (takes)
        return true;
    if (const auto *single = dynamic_cast<const abi::__si_class_type_info *>(&type))
        return takesFromOpener(*single->__base_type);
    if (const auto *many = dynamic_cast<const abi::__vmi_class_type_info *>(&type)) {
        for (unsigned i = 0; i < many->__base_count; ++i) {
            if (takesFromOpener(*many->__base_info[i].__base_type))
                return true;
        }
    }
    return false;
}

// What the window offers the walk: each named button in sight, each action
// of a menu, each row of a grid in sight (as the walk collects them).
inline int offeredCount(QWidget *window)
{
    int count = 0;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const auto *push = qobject_cast<QPushButton *>(b);
        const auto *tool = qobject_cast<QToolButton *>(b);
        if (((push && !push->menu()) || (tool && !tool->menu())) && b->window() == window && b->isVisible()
            && b->isEnabled() && !b->objectName().isEmpty() && !platform::isWayOut(b))
            ++count;
    }
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() == window && view->isVisible() && view->isEnabled() && !view->objectName().isEmpty()
            && view->model())
            count += view->model()->rowCount();
    }
    for (QAction *a : window->findChildren<QAction *>()) {
        if (a->isSeparator() || a->text().isEmpty() || a->menu() || !a->isEnabled())
            continue;
        for (QObject *o : a->associatedObjects()) {
            if (qobject_cast<QMenu *>(o)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// A line edit of the window's own the clerk types a code into (not a date,
// nor the inside of a number or list box), enabled and writable; in sight, or on a page of
// the window's tabs behind the one in front.
inline bool typable(QLineEdit *edit, QWidget *window, bool inSight)
{
    return edit && !edit->inherits("platform::DateEdit") && edit->window() == window && (!inSight || edit->isVisible()) && edit->isEnabled()
           && !edit->isReadOnly() && (edit->focusPolicy() & Qt::TabFocus)
           && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
           && !qobject_cast<QComboBox *>(edit->parentWidget());
}

// The first field of the window in tab order the clerk types into, or the
// one the window's row is looked up by where it is not the first; with none
// in sight, the first page of the window's tabs holding one is brought to
// the front by a click on its tab, as the clerk does.
inline QLineEdit *firstField(QWidget *window, const QString &named = {})
{
    const auto first = [&]() -> QLineEdit * {
        QWidget *at = window->nextInFocusChain();
        for (int i = 0; at && at != window && i < 5000; ++i, at = at->nextInFocusChain()) {
            auto *edit = qobject_cast<QLineEdit *>(at);
            if (typable(edit, window, true) && (named.isEmpty() || edit->objectName() == named))
                return edit;
        }
        return nullptr;
    };
    if (QLineEdit *edit = first())
        return edit;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (tabs->window() != window || !tabs->isVisible())
            continue;
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == tabs->currentIndex() || !tabs->isTabEnabled(page))
                continue;
            bool holds = false;
            for (QLineEdit *edit : tabs->widget(page)->findChildren<QLineEdit *>())
                holds = holds || (typable(edit, window, false) && (named.isEmpty() || edit->objectName() == named));
            if (!holds)
                continue;
            QTabBar *bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            if (QLineEdit *edit = first())
                return edit;
        }
    }
    return nullptr;
}

// Where the generic rule misses, the field the window's rows are looked up
// by when it is not the first, and the list whose first row the clerk then
// chooses with a double click before its buttons act on it: the cost
// sheet's first field finds a product by the code the chosen filter names,
// its list by the description, and a product chosen shows its figures; the
// payables to settle are listed by their supplier's name, on their list's
// page, and the one chosen is settled in cash from the bank account; a withdrawal takes the product
// chosen from its list; a credit release is typed its order, its customer
// and why.
struct Lookup
{
    QString field;
    QString chosenFrom = {};
    QString code = {}; // the one code the field takes, where the seed's others mislead
    QList<std::pair<QString, QString>> then = {}; // the fields typed next, and what
    QList<std::pair<QString, QString>> takenUp = {}; // typed once the row is taken up
};

inline Lookup lookupOf(const QString &window)
{
    static const QHash<QString, Lookup> lookups{
        {QStringLiteral("TfrmCalculoDeCustos"), {QStringLiteral("Edit1"), QStringLiteral("DBGrid1")}},
        {QStringLiteral("TfrmBaixaDeTituloAPagar"),
         {QStringLiteral("Edit1"), QStringLiteral("DBGrid1"), QString(), {},
          {{QStringLiteral("lkMoeda"), QStringLiteral("DIN")}, {QStringLiteral("edtBanco"), QStringLiteral("2")}}}},
        {QStringLiteral("TfrmRetiradaAvulsa"), {QString(), QStringLiteral("DBGrid1")}},
        {QStringLiteral("TfrmRetiradaAvulsaAlmoxarife"), {QString(), QStringLiteral("DBGrid1")}},
        {QStringLiteral("TfrmLiberacoes"),
         {QStringLiteral("DBEdit2"), QString(), QStringLiteral("700"),
          {{QStringLiteral("DBEdit3"), QStringLiteral("2")},
           {QStringLiteral("dbmmo1"), QStringLiteral("CLIENTE PAGA EM DIA")}}}},
    };
    return lookups.value(window);
}

// The fields the clerk types next, with key presses, each left by Tab.
inline void typeNext(QWidget *window, const QList<std::pair<QString, QString>> &fields)
{
    QPointer<QWidget> alive(window);
    for (const auto &[name, text] : fields) {
        if (!alive)
            return;
        auto *target = alive->findChild<QWidget *>(name);
        if (!target || !target->isVisible() || !target->isEnabled())
            continue;
        if (qobject_cast<QComboBox *>(target)) {
            // A list box takes the first letters of its choice, as the
            // clerk types them with the box in focus, its list closed.
            target->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(target, text);
        } else if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            QTest::mouseClick(target, Qt::LeftButton);
            type(edit, text);
        } else {
            QTest::mouseClick(target, Qt::LeftButton);
            QTest::keyClicks(target, text);
        }
        if (target)
            QTest::keyClick(target, Qt::Key_Tab);
    }
}

// What the clerk types once the row is taken up for its action ("Quitar").
inline void typeAfterTakingUp(QWidget *window)
{
    if (window)
        typeNext(window, lookupOf(QString::fromLatin1(window->metaObject()->className())).takenUp);
}

// The first row of the list chosen with a double click, as the clerk does.
inline void chooseFirstRow(QWidget *window, const QString &list)
{
    auto *view = window->findChild<QAbstractItemView *>(list);
    if (!view || !view->isVisible() || !view->model() || view->model()->rowCount() == 0)
        return;
    const QRect rect = view->visualRect(view->model()->index(0, 0));
    if (!rect.isValid())
        return;
    (void)QTest::qWaitForWindowActive(window);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The codes of the rows the walk's database holds, as a clerk types them:
// the payable, cheque title, order, raw material and own cheque 700; the product,
// supplier, account and invoice 1; the customer 2; the ring's reference and
// description, the silver the workshop uses; the start of the supplier's
// and the customer's names.
inline const QStringList &seedCodes()
{
    static const QStringList codes{QStringLiteral("700"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("AN0003"), QStringLiteral("ANEL"), QStringLiteral("PRATA"), QStringLiteral("FOLHEADOS"), QStringLiteral("ANA")};
    return codes;
}

// The code that brought each window to a row, tried first on its fresh
// windows.
inline QHash<QString, QString> &codeThatWorked()
{
    static QHash<QString, QString> worked;
    return worked;
}

inline void typeInto(QLineEdit *field, const QString &code)
{
    QTest::mouseClick(field, Qt::LeftButton);
    type(field, code);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Why typing brought a window to no row, by window, for the walk's log.
inline QHash<QString, QString> &notReached()
{
    static QHash<QString, QString> why;
    return why;
}

// Why a window offered nothing to press, for the walk's log: what it
// takes from its opener, what the window is where typing a code brings no
// row, else what typing found.
inline QString whyUnreached(const QString &window)
{
    static const QHash<QString, QString> windows{
        {QStringLiteral("TfrmAnaliseEstoque"), QStringLiteral("análise que só lê")},
        {QStringLiteral("TfrmCalculaTroco"), QStringLiteral("calculadora de troco, sem linha")},
        {QStringLiteral("TfrmDolar"), QStringLiteral("só mostra a página dos indicadores")},
        {QStringLiteral("TfrmEmissaoNfe"), QStringLiteral("só fecha: a NF-e sai pelo programa de fora")},
        {QStringLiteral("TfrmInformes"), QStringLiteral("caixa sobre o programa, sem linha")},
        {QStringLiteral("TfrmEmissaoPromissoria"), QStringLiteral("só imprime carnês de títulos em promissória")},
        {QStringLiteral("TfrmRelChequesPagFornece"), QStringLiteral("relatório que só lê")},
        {QStringLiteral("TfrmRelCredFornec"), QStringLiteral("relatório que só lê")},
        {QStringLiteral("TfrmRelOSPendentes"), QStringLiteral("relatório de ordens de produção, só lê e imprime")},
        {QStringLiteral("TfrmRetornoNotaNegociar"), QStringLiteral("só imprime o retorno de uma nota de entrada")},
    };
    QString why = notReached().value(window);
    if (!why.isEmpty() && windows.contains(window) && why != u"recebe a linha de quem a abre")
        why = windows.value(window);
    return why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why);
}

// Types a code of the seed into the window's field until what the window
// offers changes: false when none does.
inline bool typeACode(QWidget *window, const QString &name, const Lookup &lookup)
{
    QLineEdit *field = firstField(window, lookup.field);
    if (!field) {
        notReached().insert(name, QStringLiteral("nenhum campo onde digitar um código"));
        return false;
    }
    QStringList codes = lookup.code.isEmpty() ? seedCodes() : QStringList{lookup.code};
    if (const QString worked = codeThatWorked().value(name); !worked.isEmpty())
        codes.prepend(worked);
    QPointer<QWidget> alive(window);
    QPointer<QLineEdit> edit(field);
    // A page brought to the front offers its own search buttons, or a list
    // of every row: the row is reached when typing changes what is offered.
    const int before = offeredCount(window);
    for (const QString &code : std::as_const(codes)) {
        if (!alive || !edit || !edit->isVisible() || !edit->isEnabled())
            break;
        typeInto(edit, code);
        if (alive)
            typeNext(alive, lookup.then);
        if (alive && offeredCount(alive) > 0 && offeredCount(alive) != before) {
            codeThatWorked().insert(name, code);
            notReached().remove(name);
            return true;
        }
    }
    notReached().insert(name, QStringLiteral("nenhum código digitado em %1 trouxe linha").arg(field->objectName()));
    return false;
}

// Brings a window that offers nothing to press to a row by typing a code
// into its first field, and chooses the row where the clerk does before
// acting on it; a window that takes its row from its opener is left as it
// is.
inline void typeTheRowsCode(QWidget *window)
{
    if (!window)
        return;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    if (takesFromOpener(typeid(*window))) {
        notReached().insert(name, QStringLiteral("recebe a linha de quem a abre"));
        return;
    }
    const Lookup lookup = lookupOf(name);
    QPointer<QWidget> alive(window);
    if (offeredCount(window) == 0 && !typeACode(window, name, lookup))
        return;
    if (alive && !lookup.chosenFrom.isEmpty())
        chooseFirstRow(alive, lookup.chosenFrom);
}

// A button that takes the row chosen up for its action as "Alterar" takes
// one up for a change: a settlement's "Quitar" turns the title shown to
// paying, which its "Salvar" then writes.
inline bool takesTheRowUp(const QString &caption)
{
    return caption == u"Quitar";
}

// Rows the windows reached by typing list, beyond the demo company's and
// the walk's: a blank leaf of the company's own cheques, as the register of
// own cheques makes it; a payable already due, which the settlement lists
// by its due date; a stock-conference count and an inventory count of the
// ring, opened and typed through the counts' own functions; a raw material
// the workshop withdraws, its stock received through the stock writer.
inline void seedRowsToType()
{
    tests::exec(QStringLiteral(
        "insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, revenda, materiaprima, "
        "vendaemouro, TabPreco, qtestoque, quota, pcusto, custocont, punit) values (700, 'AC0700', "
        "'PRATA 950 EM FIO', 902, 1, 'GR', 'N', 'S', 'N', 'S', 0, 0, 5, 5, 0)"));
    tests::exec(QStringLiteral("insert into contaspagar (coddebito, codfornec, dtlancamento, dtvencimento, valor) "
                               "values (701, 1, '2026-02-16', '2026-03-10', 80)"));
    stock::move({.codprod = 700, .qt = stock::Quantity(500), .tipo = stock::Received, .codfornec = 1},
                {.products = stock::Products::Every});
    tests::exec(QStringLiteral("insert into cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao) "
                               "values (1, 700, '2026-03-16')"));
    for (const inventory::Family *counts : {&inventory::fiscalCounts(), &inventory::physicalCounts()}) {
        const qint64 count = inventory::openCount(*counts, QDate(2026, 3, 16));
        inventory::addLine(*counts, count, 1, 24, 2);
    }
}

} // namespace walk
