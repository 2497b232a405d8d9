// Typing as a clerk types, for the walks over every registered window: the
// fields a person types into, those whose leaving does something, the line
// of a document readied as the clerk readies it (what the clerk does before
// the first line, the line's fields typed with the demo's codes, what the
// line's fields leave out), a change typed into the row taken up, and a new
// row's fields filled. Each field is typed with key presses and left by Tab.

#pragma once

#include "tests/screens/demorows.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "app/tfrmpincipal.h"
#include "finance/payables/payablehandoffs.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/wayout.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <tuple>

namespace walk {

using namespace Qt::StringLiterals;

inline bool takesTyping(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus))
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget())
               && !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    return false;
}

// The page a field stands on brought to the front, as the clerk clicks its tab.
inline void showPageOf(QWidget *field)
{
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int page = tabs->indexOf(w);
            if (page >= 0 && tabs->isTabEnabled(page))
                tabs->setCurrentIndex(page);
        }
    }
}

// The fields a person types into, by name, in the window's tab order, on
// every page of its tabs.
inline QStringList typedFields(QWidget *window)
{
    QStringList fields;
    const auto collect = [&] {
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->window() == window && takesTyping(w) && !w->objectName().isEmpty()
                && !fields.contains(w->objectName()))
                fields << w->objectName();
        }
    };
    collect();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shownPage = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->isTabEnabled(page) && tabs->isVisible()) {
                tabs->setCurrentIndex(page);
                collect();
            }
        }
        tabs->setCurrentIndex(shownPage);
    }
    return fields;
}

// Every push and tool button of the window a person sees, by name: in the
// header and beside the fields, enabled or not (a click on one the field's
// step enables acts as it does after the field is left).
inline QStringList windowButtons(QWidget *window)
{
    QStringList names;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // A button that drops a menu down is a menu, not a press.
        const auto *push = qobject_cast<QPushButton *>(b);
        const auto *tool = qobject_cast<QToolButton *>(b);
        if ((push || tool) && !(push && push->menu()) && !(tool && tool->menu()) && b->window() == window
            && b->isVisible() && !b->objectName().isEmpty() && !names.contains(b->objectName()))
            names << b->objectName();
    }
    return names;
}

// What the window shows: each dataset's row and each field's and name's text.
inline QStringList shown(QWidget *window, const QString &skipped = {})
{
    QStringList lines;
    const QWidget *skip = skipped.isEmpty() ? nullptr : window->findChild<QWidget *>(skipped);
    QString skippedColumn;
    if (skip) {
        if (auto *binder = skip->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly))
            skippedColumn = binder->fieldName();
    }
    // The rows being typed into; the lists the window reads show what the
    // other run stored as well (a customer's last visit).
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (!q->Active() || q->IsEmpty() || q->updateTable().isEmpty())
            continue;
        QStringList values;
        for (platform::Field *f : q->fields()) {
            if (!(skip && f->fieldName() == skippedColumn))
                values << f->fieldName() + u'=' + f->AsString();
        }
        lines << q->objectName() + u": " + values.join(u'|');
    }
    // A bound field shows its row's value (above), formatted or not as it
    // has the focus or not; the others hold what the window works out.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit != skip && edit->isVisible() && !edit->objectName().isEmpty()
            && !edit->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly))
            lines << edit->objectName() + u'=' + edit->text();
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const auto *binder = label->findChild<platform::FieldBinder *>(QString(), Qt::FindDirectChildrenOnly);
        if (binder && binder->query() && !binder->query()->updateTable().isEmpty()
            && binder->fieldName().compare(binder->query()->keyField(), Qt::CaseInsensitive) == 0)
            continue;
        if (label->isVisible() && !label->objectName().isEmpty())
            lines << label->objectName() + u'=' + label->text();
    }
    return lines;
}

// The fields whose leaving does something (a figure formed, a name looked
// up, a box, a search), found by typing "7" into each and leaving it by Tab.
inline QStringList fieldsThatStep(QWidget *at)
{
    QStringList stepped;
    const QPointer<QWidget> window(at);
    for (const QString &fieldName : typedFields(window)) {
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
        pressTab(window);
        const bool told = !tests::dialogs().take().isEmpty();
        if (!window)
            break;
        if (told || shown(window, fieldName) != before)
            stepped << fieldName;
    }
    return stepped;
}

// Each button beside the fields, with the field whose leaving does
// something that comes last before it in the window's order, as a clerk
// reaches it (the first such field for a button before them all); those of
// them that ready the next line, and the line typed before each.
struct BesideFields
{
    QMap<QString, QString> typedBefore;
    QMap<QString, QString> lineButtons;
    QMap<QString, QStringList> fieldsBefore;
};

inline BesideFields besideFields(QWidget *window, const QStringList &stepped, const QStringList &buttons,
                                 const QStringList &inHeader, const QStringList &wayOuts)
{
    BesideFields beside;
    QString last;
    QStringList chain;
    QMap<QString, qsizetype> firstAfter;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        const QString wName = w->objectName();
        if (stepped.contains(wName)) {
            last = wName;
            if (!chain.contains(wName))
                chain << wName;
        } else if (buttons.contains(wName) && !inHeader.contains(wName) && !beside.typedBefore.contains(wName)) {
            beside.typedBefore.insert(wName, last.isEmpty() && !stepped.isEmpty() ? stepped.first() : last);
            // The line is typed from the field after the button round to the
            // one before it: the fields after it in the window's order are
            // those the line's start needs (the customer, the employee).
            beside.fieldsBefore.insert(wName, QStringList{});
            firstAfter.insert(wName, chain.size());
            if (!last.isEmpty() && !wayOuts.contains(wName))
                beside.lineButtons.insert(wName, last);
        }
    }
    for (const auto &[buttonName, at] : firstAfter.asKeyValueRange())
        beside.fieldsBefore[buttonName] = chain.mid(at) + chain.first(at);
    return beside;
}

// A line typed as a clerk types it, each field left by Tab: the demo's
// first product, customer, employee or quantity ("1"), else, where the field
// refuses it, the demo's ring by its reference or a service; a field that
// takes none of them (a date, a figure of its own) is given back what it
// held, as a clerk leaves a field whose typing was refused, so that the
// document's save is judged rather than stopped at a value never typed.
inline void typeLine(QWidget *window, const QStringList &fields)
{
    for (const QString &fieldName : fields) {
        auto *first = window ? window->findChild<QLineEdit *>(fieldName) : nullptr;
        const QString held = first ? first->text() : QString();
        const QStringList values{u"1"_s, u"AN0003"_s, u"SE0001"_s};
        for (qsizetype i = 0; i <= values.size(); ++i) {
            auto *field = window ? window->findChild<QWidget *>(fieldName) : nullptr;
            if (!field || !QTest::qWaitForWindowActive(window))
                return;
            showPageOf(field);
            if (!takesTyping(field))
                break;
            auto *edit = qobject_cast<QLineEdit *>(field);
            if (i == values.size() && (!edit || !first || edit->text() == held))
                break;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            if (edit)
                type(edit, i < values.size() ? values.at(i) : held);
            else
                QTest::keyClicks(field, values.at(i));
            pressTab(window);
            if (tests::dialogs().take().isEmpty() || i == values.size())
                break;
        }
    }
}

// What a clerk does in a window before its first line where the walk's
// line alone readies none: the document's head typed (the customer, the
// invoice's number, the value to split), or a field of the line whose
// leaving does nothing, so that the walk's line leaves it out (the quantity
// made, the cheque's code), typed after the line. Typed with key presses
// and left by Tab; a step with nothing to type clicks a button.
struct SetupStep
{
    QString widget;
    QString typed = {};
    bool afterLine = false;
};

inline const QMap<QString, QList<SetupStep>> kBeforeFirstLine = {
    {u"TfrmVendaDeProdutos"_s, {{u"edtCodCliente"_s, u"2"_s}, {u"edtVlUnit"_s, u"45"_s, true}}},
    {u"TfrmVendas"_s, {{u"edtCodCli"_s, u"2"_s}}},
    {u"TfrmGeradorNFServico"_s, {{u"edtNumNota"_s, u"90"_s}, {u"edtCodServico"_s, u"5"_s, true}}},
    {u"TfrmLancProdCarregamento"_s, {{u"edtQtde"_s, u"1"_s, true}}},
    {u"TfrmCustodia"_s, {{u"edtCodigo"_s, u"701"_s, true}}},
    {u"TfrmDepositoCheque"_s, {{u"edtCodigo"_s, u"701"_s, true}}},
    {u"TfrmChequePagamento"_s, {{u"edtLancamento"_s, u"701"_s, true}}},
    {u"TfrmDigitacaoNF"_s, {{u"edtCodProd"_s, u"2"_s, true}, {u"edtPreco"_s, u"45"_s, true}}},
    {u"TfrmParcelamentoCPagar"_s,
     {{u"edtValor"_s, u"100"_s}, {u"edtDtEmissao"_s, u"16032026"_s}, {u"edtVencimento"_s, u"16042026"_s}}},
    {u"TfrmEmissaoNotaNegociar"_s, {{u"edtPlaca"_s, u"ABC1234"_s}}},
    {u"TfrmFichaProducao"_s, {{u"edtQt"_s, u"1"_s, true}}},
    {u"TfrmNovaFichaProducao"_s, {{u"edtQt"_s, u"1"_s, true}}},
};

inline void clerkSetsUp(QWidget *window, const QString &name, bool afterLine)
{
    for (const SetupStep &step : kBeforeFirstLine.value(name)) {
        auto *w = window ? window->findChild<QWidget *>(step.widget) : nullptr;
        if (step.afterLine != afterLine || !w || !QTest::qWaitForWindowActive(window))
            continue;
        showPageOf(w);
        if (step.typed.isEmpty()) {
            if (w->isVisible() && w->isEnabled())
                QTest::mouseClick(w, Qt::LeftButton);
        } else if (takesTyping(w)) {
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                type(edit, step.typed);
            else
                QTest::keyClicks(w, step.typed);
            pressTab(window);
        }
        tests::dialogs().take();
    }
}

// The line readied as the clerk readies it: the setup first, the line's
// fields, then what the line's fields leave out.
inline void typeFirstLine(QWidget *window, const QString &name, const QStringList &fields)
{
    clerkSetsUp(window, name, false);
    typeLine(window, fields);
    clerkSetsUp(window, name, true);
}

// What the opener hands the window as it opens it, where the walk's rows
// hand nothing: the invoice typed for a customer the clerk picked first, the
// stock count picked in the list of open counts.
inline void handedByItsOpener(QWidget *window)
{
    if (auto *w = dynamic_cast<platform::Takes<InvoiceCustomer> *>(window))
        w->prepare(InvoiceCustomer{.codcli = 2});
    if (auto *w = dynamic_cast<platform::Takes<ChosenCount> *>(window))
        w->prepare(ChosenCount{.codinvent = 700});
    // The payable the walk's rows hold, being settled with cheques; the
    // settlement window's own part is left out.
    if (auto *w = dynamic_cast<platform::Takes<ChequePaymentOfTitle> *>(window))
        w->prepare(ChequePaymentOfTitle{
            .title = {.coddebito = 700, .codfornec = 1, .fornecedor = {}, .dtvencimento = QDate(2026, 4, 16),
                      .valor = platform::Money(100), .juros = {}, .desconto = {}, .vlpago = platform::Money(100)},
            .enableSave = [](bool) {},
            .pressSave = [](ProcessedChequePayment) {},
            .refreshList = [] {},
            .leaveTitle = [] {}});
}

// A customer's cheque held in hand, the row the first line of a cheque
// batch or payment takes (kBeforeFirstLine types its code).
inline void seedChequeInHand()
{
    tests::exec(u"insert into contasreceber (codrec, codcli, vlliq, dtvencimento, dtfaturamento, codcor, numcheque, "
                u"numbanco, moeda, moedaorig, StatusCH) "
                u"values (701, 2, 45, '2026-04-16', '2026-03-16', 0, '000701', '341', 2, '2', 'CP')"_s);
}

// What a press of the two-desk walk types first, after the button that takes
// the row up ("Alterar", "Editar") or opens a new one ("Novo"): nothing; a
// change of the row; a new register row's fields; or a document's first
// line, typed before the button that puts it on the document.
struct Typed
{
    enum Kind { Nothing, Change, NewRow, Line } kind = Nothing;
    QString lineButton = {};
    QStringList line = {};
    // The other desk's change comes between the line typed and its button:
    // the button must put the line as the window showed it, or refuse.
    bool otherDeskFirst = false;
};

// The buttons that write what was typed: a save, a confirmation, or the
// run that turns the typed figures into rows (a bill split into payables).
inline bool savesTyping(const QString &caption)
{
    static const QRegularExpression saves(u"^(salvar|gravar|confirmar?|finalizar|ok|encerrar|concluir|processar)\\b"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    return saves.match(caption).hasMatch();
}

inline QAbstractButton *captioned(QWidget *window, const QStringList &captions)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() == window && b->isVisible() && b->isEnabled() && !b->objectName().isEmpty()
            && captions.contains(platform::plainCaption(b->text()), Qt::CaseInsensitive))
            return b;
    }
    return nullptr;
}

// The fields bound to a row of a table the window writes, each with the
// control a person types it into: the rows shown, or those being typed
// (`inserting`: a new row, or one "Novo" stored at once and holds in
// edit), their keys and the figures the program keeps for itself left out.
struct BoundField
{
    QPointer<QLineEdit> edit;
    QPointer<platform::FieldBinder> binder;
};

inline QList<BoundField> boundFields(QWidget *window, bool inserting)
{
    QList<BoundField> found;
    for (platform::FieldBinder *binder : window->findChildren<platform::FieldBinder *>()) {
        auto *edit = qobject_cast<QLineEdit *>(binder->parent());
        platform::Query *q = binder->query();
        platform::Field *f = binder->field();
        if (!edit || edit->window() != window || !q || !f || !q->Active() || q->updateTable().isEmpty()
            || (inserting ? !q->Editing() : q->IsEmpty())
            || f->fieldName().compare(q->keyField(), Qt::CaseInsensitive) == 0 || f->isAutoIncrement()
            || !q->columnOf(*f) || platform::isKeptColumn(q->updateTable(), f->fieldName()))
            continue;
        found.append({edit, binder});
    }
    return found;
}

// Clicks into a field, types and leaves it by Tab: false when a box came
// up or the field holds the same as before. The boxes are left to the
// caller: where the typing is part of the press, what they tell is the
// press's to tell.
inline bool typeIntoBound(QWidget *window, const BoundField &bound, const std::function<void(QLineEdit *)> &typing)
{
    const QPointer<QWidget> held(window);
    if (!bound.edit || !bound.binder || !bound.binder->field())
        return false;
    showPageOf(bound.edit);
    if (!takesTyping(bound.edit) || !QTest::qWaitForWindowActive(window))
        return false;
    const QString before = bound.binder->field()->AsString();
    QTest::mouseClick(bound.edit, Qt::LeftButton, {}, QPoint(4, bound.edit->height() / 2));
    const qsizetype boxes = tests::dialogs().recorded().size();
    typing(bound.edit);
    pressTab(window);
    const bool told = tests::dialogs().recorded().size() != boxes;
    return held && !told && bound.binder && bound.binder->field() && bound.binder->field()->AsString() != before;
}

// What a clerk types where a save asks for particular values the generic
// filling cannot guess (a password, a valid CPF, a history of some length,
// an account, form of payment or employee the demo has, a due day): typed
// into the named fields with key presses before the generic filling, which
// then leaves those fields as typed. A combo box is reached as Tab reaches
// it and its item typed by its first letters.
inline const QMap<QString, QList<SetupStep>> kNewRowValues = {
    {u"TfrmCadastroUsuario"_s, {{u"edtSenha"_s, u"SENHA12"_s}, {u"edtPerfil"_s, u"1"_s}}},
    {u"TfrmCredDinheiroCaixa"_s,
     {{u"edtCodFunc"_s, u"1"_s}, {u"edtBanco"_s, u"2"_s}, {u"edtConta"_s, u"2"_s}, {u"edtValor"_s, u"25"_s},
      {u"edtHistorico"_s, u"CREDITO EM DINHEIRO NO CAIXA"_s}}},
    {u"TfrmDespesasFuncionarios"_s,
     {{u"edtCodFunc"_s, u"1"_s}, {u"edtCodConta"_s, u"6"_s}, {u"edtDestino"_s, u"2"_s}, {u"edtValor"_s, u"25"_s},
      {u"edtHistorico"_s, u"DESPESA DE VIAGEM"_s}}},
    {u"TfrmInclusaoVale"_s,
     {{u"edtCodFunc"_s, u"1"_s}, {u"edtDtVenc"_s, u"16042026"_s}, {u"edtValor"_s, u"25"_s},
      {u"memHistorico"_s, u"VALE PARA O ALMOCO"_s}}},
    {u"TfrmLancamentoAvulsoContasReceber"_s,
     {{u"edtCodCli"_s, u"2"_s}, {u"DBLookupComboBox1"_s, u"DINHEIRO"_s}, {u"edtCodConta"_s, u"2"_s},
      {u"edtValor"_s, u"25"_s}}},
    {u"TfrmCadastroContaGerencial"_s, {{u"edtCodContaContabil"_s, u"4.01.01.02.001"_s}}},
    {u"TfrmCadastroContasAPagar"_s,
     {{u"edtCodFornec"_s, u"1"_s}, {u"edtContaGerencial"_s, u"4"_s}, {u"edtHistorico"_s, u"ALUGUEL DA LOJA"_s},
      {u"edtDtVenc"_s, u"16042026"_s}, {u"edtValor"_s, u"100"_s}}},
    {u"TfrmLancContaPagarLote"_s, {{u"edtValor"_s, u"25"_s}}},
    {u"TfrmLancValesViagem"_s, {{u"edtValor"_s, u"25"_s}, {u"edtData"_s, u"16032026"_s}}},
    {u"TfrmCadastroClientes"_s,
     {{u"edtCpf"_s, u"24681357928"_s}, {u"edtCNPJ"_s, u"11222333000181"_s}, {u"edtCodMunicipio"_s, u"2304400"_s},
      {u"edtCliente"_s, u"CLIENTE NOVO DA LOJA"_s}}},
};

// The windows that book on the workstation's current load (a trip's
// expenses and vouchers) have the demo's open load chosen, as the clerk
// chose it at the loads desk before opening them, while the walk goes over
// them; the load the workstation had is put back after.
class CurrentLoad
{
public:
    explicit CurrentLoad(const QString &name)
        : m_on(name == u"TfrmLancContaPagarLote"_s || name == u"TfrmLancValesViagem"_s)
    {
        if (!m_on)
            return;
        m_saved = {CodLoteAtual, NomeLoteAtual, CodFuncLoteAtual};
        CodLoteAtual = u"1"_s;
        NomeLoteAtual = u"ROTA DO LITORAL OESTE"_s;
        CodFuncLoteAtual = u"3"_s;
    }
    ~CurrentLoad()
    {
        if (m_on)
            std::tie(CodLoteAtual, NomeLoteAtual, CodFuncLoteAtual) = m_saved;
    }
    CurrentLoad(const CurrentLoad &) = delete;
    CurrentLoad &operator=(const CurrentLoad &) = delete;

private:
    bool m_on;
    std::tuple<QString, QString, QString> m_saved;
};

// The accounts a trip's expenses and vouchers are booked to, set in the
// parameters as a company that pays trips sets them (13 is the demo's).
inline void seedTripAccounts()
{
    tests::exec(u"update cadparametos set ContaDespesaViagem = 13, ContaDespesaValeViagem = 6"_s);
}

// The field a clerk changes in a row taken up where the window sets its
// figures anew on taking it (an own cheque used for cash: its value typed).
inline const QMap<QString, QList<SetupStep>> kChangeValues = {
    {u"TfrmAlteraCHProprio"_s, {{u"edtValor"_s, u"150"_s}}},
    {u"TfrmLancContasPagar"_s, {{u"edtValor"_s, u"150"_s}}},
};

// The values of `steps` typed, each field left as a clerk leaves it; gives
// the fields typed with no box coming up.
inline QStringList typeClerkValues(QWidget *at, const QList<SetupStep> &steps)
{
    const QPointer<QWidget> window(at);
    QStringList typed;
    for (const SetupStep &step : steps) {
        auto *w = window ? window->findChild<QWidget *>(step.widget) : nullptr;
        if (!w || !QTest::qWaitForWindowActive(window))
            continue;
        showPageOf(w);
        if (!w->isVisible() || !w->isEnabled())
            continue;
        tests::dialogs().take();
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(combo, step.typed);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w); memo && takesTyping(memo)) {
            // A memo keeps a Tab as text: the next click leaves it.
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(memo, step.typed);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w); edit && takesTyping(edit)) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
            if (!edit->inputMask().isEmpty())
                QTest::keyClick(edit, Qt::Key_Home);
            type(edit, step.typed);
            pressTab(window);
        } else {
            continue;
        }
        if (tests::dialogs().take().isEmpty())
            typed << step.widget;
    }
    return typed;
}

// A stored value as two runs are compared by: a password is stored as a
// salted hash, different each time the same password is stored, so the
// hash stands for "a password was stored" (the walk types the same one).
inline QString storedValue(const QVariant &value)
{
    if (value.isNull())
        return u"<nulo>"_s;
    const QString text = value.toString();
    return text.startsWith(u"$argon2"_s) ? u"<senha cifrada>"_s : text;
}

inline QString windowName(const QWidget *window)
{
    return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
}

// A change typed into the row taken up, as a clerk types it: a figure
// field gets a new figure (one more than it shows), else a text field one
// more letter at its end. Gives the field typed; empty when the row has
// none a person types into.
inline QString typeChange(QWidget *window)
{
    if (kChangeValues.contains(windowName(window))) {
        const QStringList typed = typeClerkValues(window, kChangeValues.value(windowName(window)));
        return typed.value(0);
    }
    QList<BoundField> figures, texts;
    for (const BoundField &bound : boundFields(window, false)) {
        const platform::Field *f = bound.binder->field();
        if (f->isFloat())
            figures << bound;
        else if (f->type().id() == QMetaType::QString)
            texts << bound;
    }
    for (const BoundField &bound : std::as_const(figures)) {
        const QString name = bound.binder->fieldName();
        const double next = bound.binder->field()->AsFloat() + 1;
        if (typeIntoBound(window, bound, [&](QLineEdit *edit) {
                type(edit, QString::number(next, 'f', 2).replace(u'.', u','));
            }))
            return name;
    }
    for (const BoundField &bound : std::as_const(texts)) {
        const QString name = bound.binder->fieldName();
        if (bound.edit && bound.edit->maxLength() > bound.edit->text().size()
            && typeIntoBound(window, bound, [](QLineEdit *edit) {
                   QTest::keyClick(edit, Qt::Key_End);
                   QTest::keyClicks(edit, u"A"_s);
               }))
            return name;
    }
    return {};
}

// A new row's fields filled as a clerk fills them after "Novo": each empty
// field whose leaving looks a code up (`codes`) the demo's code it takes,
// then each empty text field a word, each empty figure field "1". Gives the
// fields typed.
inline QStringList typeNewRow(QWidget *at, const QStringList &codes)
{
    const QPointer<QWidget> window(at);
    QStringList typed = typeClerkValues(window, kNewRowValues.value(windowName(window)));
    for (const QString &fieldName : codes) {
        auto *edit = window ? window->findChild<QLineEdit *>(fieldName) : nullptr;
        if (!edit || !edit->inputMask().isEmpty())
            continue;
        showPageOf(edit);
        const QString before = edit->text().trimmed();
        if (!takesTyping(edit) || !(before.isEmpty() || before == u"0"))
            continue;
        // The demo's first code, else its ring or its service; a field that
        // takes none of them (a date, a document number checked by its
        // digits) is given back what it held.
        bool taken = false;
        for (const QString &value : {u"1"_s, u"AN0003"_s, u"SE0001"_s, edit->text()}) {
            if (!edit || !QTest::qWaitForWindowActive(window))
                break;
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
            type(edit, value);
            pressTab(window);
            taken = tests::dialogs().take().isEmpty() && value != before;
            if (taken || value == before)
                break;
        }
        if (taken)
            typed << fieldName;
    }
    if (!window)
        return typed;
    for (const BoundField &bound : boundFields(window, true)) {
        const platform::Field *f = bound.binder->field();
        if (!f->IsNull() && !f->AsString().isEmpty())
            continue;
        const QString name = bound.binder->fieldName();
        if (f->isFloat()) {
            if (typeIntoBound(window, bound, [](QLineEdit *edit) { type(edit, u"1"_s); }))
                typed << name;
        } else if (f->type().id() == QMetaType::QString && !bound.edit->inputMask().size()) {
            const int room = bound.edit->maxLength();
            if (typeIntoBound(window, bound, [&](QLineEdit *edit) { type(edit, u"REGISTRO NOVO"_s.left(room)); }))
                typed << name;
        }
    }
    return typed;
}

// The document's line as tst_clickfinishesfield readies it after "Novo":
// the fields whose leaving does something, in the window's order after the
// button that puts the line on the document. Its typing is made on another
// copy of the window (each field typed "7" and left), so that the window
// the presses are made on is untouched.
inline Typed lineOf(QWidget *window)
{
    auto *modelo = dynamic_cast<TfrmModelo *>(window);
    if (!modelo)
        return {};
    // The buttons on every page of the window's tabs: the line's button may
    // stand on a page behind the one shown (the sale's "Incluir Produto").
    QStringList buttons = windowButtons(window), inHeader, wayOuts;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shownPage = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabEnabled(page) || !tabs->isVisible())
                continue;
            tabs->setCurrentIndex(page);
            for (const QString &buttonName : windowButtons(window)) {
                if (!buttons.contains(buttonName))
                    buttons << buttonName;
            }
        }
        tabs->setCurrentIndex(shownPage);
    }
    for (const QString &buttonName : std::as_const(buttons)) {
        auto *b = window->findChild<QAbstractButton *>(buttonName);
        if (platform::isWayOut(b))
            wayOuts << buttonName;
        if (modelo->Panel1->isAncestorOf(b))
            inHeader << buttonName;
    }
    const QPointer<QWidget> held(window);
    const QStringList stepped = fieldsThatStep(window);
    if (!held)
        return {};
    const BesideFields beside = besideFields(window, stepped, buttons, inHeader, wayOuts);
    // The button that adds a line ("Inserir", "Incluir Produto"): a search
    // beside a field ("...") or a printout is no line of a document.
    static const QRegularExpression adds(u"^(inserir|incluir|adicionar)"_s, QRegularExpression::CaseInsensitiveOption);
    QString chosen;
    for (const QString &buttonName : beside.lineButtons.keys()) {
        auto *b = window->findChild<QAbstractButton *>(buttonName);
        if (chosen.isEmpty() && b && adds.match(platform::plainCaption(b->text())).hasMatch())
            chosen = buttonName;
    }
    // No line to put: a register's new row, its codes typed first.
    if (chosen.isEmpty())
        return {Typed::NewRow, {}, stepped};
    return {Typed::Line, chosen, beside.fieldsBefore.value(chosen)};
}

// Whether the other desk changes every row the window shows for the press:
// before a line is put, only the rows the line is built from are changed (a
// customer's credit limit raised elsewhere is the customer's rule, and a
// line refused over it is right whatever the words).
inline bool changesWhatIsShown(const Typed &typed)
{
    return !(typed.kind == Typed::Line && typed.otherDeskFirst);
}

// A line and its save are two clicks: the line refused, telling what the
// other desk changed, and the save then writing nothing but rows the press
// alone wrote as they are (the document without that line, as the clerk
// saves it after the refusal) writes nothing over the other desk's change.
inline bool refusedTheLine(const Typed &typed, bool toldWhatChanged, const QStringList &written,
                           const QStringList &writtenAlone)
{
    return typed.kind == Typed::Line && typed.otherDeskFirst && toldWhatChanged
           && std::all_of(written.begin(), written.end(),
                          [&](const QString &row) { return writtenAlone.contains(row); });
}

// A window the press opened (the order's payment split) read its rows anew
// and the other desk changed them again before it was confirmed: that step
// refused with words, and the press wrote only rows it wrote alone, the
// step left for the clerk to take again.
inline bool refusedInOpened(const QStringList &opened, bool toldWhatChanged, const QStringList &written,
                            const QStringList &writtenAlone)
{
    return !opened.isEmpty() && toldWhatChanged
           && std::all_of(written.begin(), written.end(),
                          [&](const QString &row) { return writtenAlone.contains(row); });
}

// What the window's opener hands it before a new document is started in it
// (the customer an invoice is typed for).
inline void beforeNew(QWidget *window, const Typed &typed)
{
    if (window && (typed.kind == Typed::NewRow || typed.kind == Typed::Line))
        handedByItsOpener(window);
}

// The line typed put on the document by its button, on the page of the
// window's tabs it stands on.
inline void putLine(QWidget *window, const Typed &typed)
{
    auto *b = window ? window->findChild<QAbstractButton *>(typed.lineButton) : nullptr;
    if (b)
        showPageOf(b);
    if (b && b->isVisible() && b->isEnabled() && QTest::qWaitForWindowActive(window))
        QTest::mouseClick(b, Qt::LeftButton);
}

// What readies a press, before the other desk changes what the window
// shows: a new row's fields filled, or a document's line typed and put on
// it by its button (the line is then on the document, as the window shows
// it, and the other desk changes the rows it was built from).
inline void readyBeforeOtherDesk(QWidget *at, const QString &name, const Typed &typed)
{
    const QPointer<QWidget> window(at);
    // A new row's codes, then what the clerk types beside them that no code
    // looks up (the value a bill is split into).
    if (typed.kind == Typed::NewRow) {
        (void)typeNewRow(window, typed.line);
        clerkSetsUp(window, name, false);
    }
    if (typed.kind == Typed::Line) {
        typeFirstLine(window, name, typed.line);
        if (!typed.otherDeskFirst)
            putLine(window, typed);
    }
    tests::dialogs().take();
}

// The change typed into the row taken up, after the other desk changed it:
// the typing is the start of the press, and a window that writes the row
// as a field is left (a total worked out and posted) must refuse there too.
// A line typed before the other desk's change is put on the document then.
inline void typeAfterOtherDesk(QWidget *window, const Typed &typed)
{
    if (typed.kind == Typed::Change && window)
        (void)typeChange(window);
    if (typed.kind == Typed::Line && typed.otherDeskFirst)
        putLine(window, typed);
}

// The other desk's change of the rows a document's lines were built from:
// each line names a row of a register by its key (the product), and the
// figures the line took from it under the same name (its price, its cost)
// are raised by one there. Gives each row changed: table, key column, key.
// The rows this workstation added in readying the press (`ownRows`, by
// "table:key": the header of the document it is still typing, created by
// its "Novo") are left alone: what a window writes before its Save is the
// clerk's typing, in no other desk's list, and no row its lines were built
// from.
inline QList<std::tuple<QString, QString, QVariant>> changeLineSources(QWidget *window, const Typed &typed,
                                                                       QStringList &notes,
                                                                       const QSet<QString> &ownRows = {})
{
    const auto own = [&ownRows](const QString &table, const QVariant &key) {
        return ownRows.contains(table + u':' + key.toString());
    };
    QList<std::tuple<QString, QString, QVariant>> rows;
    if (typed.kind != Typed::Line || !window)
        return rows;
    QSqlQuery read(tests::TestDatabase::connection().database_());
    // The tables keyed by one column, by that column.
    QMultiMap<QString, QString> keyedBy;
    read.exec(u"select lower(table_name), lower(min(column_name)) from information_schema.key_column_usage "
              "where table_schema = database() and constraint_name = 'PRIMARY' group by table_name "
              "having count(*) = 1"_s);
    while (read.next())
        keyedBy.insert(read.value(1).toString(), read.value(0).toString());
    struct Change
    {
        QString table, column, sql;
        QVariant key;
    };
    QList<Change> changes;
    // The document itself (its header, its lines) is no row its lines were
    // built from.
    QSet<QString> document;
    for (platform::Query *q : window->findChildren<platform::Query *>())
        document << q->updateTable().toLower();
    // The lines: a dataset that writes a table of lines, or a detail of the
    // header, or a list that reads one (the lines a sale stored, shown).
    static const QRegularExpression lines(u"itens$"_s);
    static const QRegularExpression readsLines(u"\\bfrom\\s+`?(\\w+itens)\\b"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        QString lineTable = q->updateTable().toLower();
        if (lineTable.isEmpty())
            lineTable = readsLines.match(q->sql()).captured(1).toLower();
        if (!q->Active() || q->IsEmpty() || lineTable.isEmpty() || !(q->master() || lines.match(lineTable).hasMatch()))
            continue;
        document << lineTable;
        for (platform::Field *f : q->fields()) {
            for (const QString &table : keyedBy.values(f->fieldName().toLower())) {
                if (document.contains(table))
                    continue;
                QStringList figures;
                for (const platform::ColumnInfo &c : q->connection()->columns(table)) {
                    const platform::Field *same = q->FindField(c.name);
                    if (same && same != f && same->isFloat() && !c.primaryKey && !c.generated
                        && !platform::isKeptColumn(table, c.name)
                        && (c.dataType == u"double" || c.dataType == u"float" || c.dataType == u"decimal"))
                        figures << u"`%1` = ifnull(`%1`, 0) + 1"_s.arg(c.name);
                }
                if (figures.isEmpty())
                    continue;
                for (int row = 0; row < std::min(q->RecordCount(), 30); ++row) {
                    const QVariant key = q->valueAt(row, f->index());
                    if (key.isNull() || own(table, key) || std::any_of(changes.begin(), changes.end(), [&](const Change &c) {
                            return c.table == table && c.key == key;
                        }))
                        continue;
                    changes.append({table, f->fieldName(),
                                    u"update `%1` set %2 where `%3` = ?"_s.arg(table, figures.join(u", "_s),
                                                                              f->fieldName()),
                                    key});
                }
            }
        }
    }
    // Before the line is put, the rows of the registers the window read for
    // it (the product looked up, its price shown), by their key: the figures
    // read under their own names that a line takes under the same name (a
    // customer's credit limit is no figure of the line, and a refusal over
    // it is the customer's rule, not the line's).
    static const QRegularExpression readsFrom(u"\\bfrom\\s+`?(\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression namesLines(u"\\b(\\w+itens)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    // A row a line names by a key of its own (the cheque a batch's line
    // names) is the line's too: its figures read under their own names. The
    // header's keys (the customer of the order) are the document's.
    QSet<QString> lineColumns, headerColumns;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        QStringList named{q->updateTable()};
        for (const QRegularExpressionMatch &m : namesLines.globalMatch(q->sql()))
            named << m.captured(1);
        for (const QString &table : std::as_const(named)) {
            const bool ofLines = lines.match(table.toLower()).hasMatch();
            for (const platform::ColumnInfo &c : q->connection()->columns(table.toLower()))
                (ofLines ? lineColumns : headerColumns) << c.name.toLower();
        }
    }
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (!typed.otherDeskFirst || !q->Active() || q->IsEmpty())
            continue;
        const QString table = q->updateTable().isEmpty() ? readsFrom.match(q->sql()).captured(1).toLower()
                                                         : q->updateTable().toLower();
        QString key;
        for (const auto &[column, keyed] : keyedBy.asKeyValueRange())
            key = keyed == table ? column : key;
        const platform::Field *keyField = key.isEmpty() ? nullptr : q->FindField(key);
        if (table.isEmpty() || document.contains(table) || !keyField)
            continue;
        const bool namedByLine = lineColumns.contains(key) && !headerColumns.contains(key);
        QStringList figures;
        for (const platform::ColumnInfo &c : q->connection()->columns(table)) {
            const platform::Field *same = q->FindField(c.name);
            if (same && same != keyField && same->isFloat() && !c.primaryKey && !c.generated
                && !platform::isKeptColumn(table, c.name) && (namedByLine || lineColumns.contains(c.name.toLower()))
                && (c.dataType == u"double" || c.dataType == u"float" || c.dataType == u"decimal"))
                figures << u"`%1` = ifnull(`%1`, 0) + 1"_s.arg(c.name);
        }
        for (int row = 0; !figures.isEmpty() && row < std::min(q->RecordCount(), 30); ++row) {
            const QVariant value = q->valueAt(row, keyField->index());
            if (value.isNull() || own(table, value) || std::any_of(changes.begin(), changes.end(), [&](const Change &c) {
                    return c.table == table && c.key == value;
                }))
                continue;
            changes.append({table, keyField->fieldName(),
                            u"update `%1` set %2 where `%3` = ?"_s.arg(table, figures.join(u", "_s),
                                                                      keyField->fieldName()),
                            value});
        }
    }
    if (changes.isEmpty()) {
        notes << u"as linhas não nomeiam linha de cadastro com valor em comum"_s;
        return rows;
    }
    tests::OtherWorkstation other([&](platform::Connection &c, tests::OtherWorkstation &) {
        (void)c.execute(u"start transaction"_s, {});
        for (const Change &change : std::as_const(changes))
            (void)c.execute(change.sql, {change.key});
        (void)c.execute(u"commit"_s, {});
    });
    if (const QString failed = other.finish(); !failed.isEmpty()) {
        notes << u"a outra mesa não mudou a origem das linhas: "_s + failed;
        return rows;
    }
    for (const Change &change : std::as_const(changes))
        rows.append({change.table, change.column, change.key});
    return rows;
}

// The presses of the two-desk walk that follow typing on a window: after the
// row is taken up a change typed; after "Novo" a document's first line typed
// and put on it, or a new row's fields filled; then each save or
// confirmation the window offers. `bring` brings a fresh window to its rows;
// `offered` gives the presses a window offers (each with the name and label
// of the walk's Press), `offeredAtRow` those of the window at its rows;
// `unreached` gets why a typing could not be made.
template <typename Press, typename Bring, typename Offered>
QList<Press> typedPresses(const QString &name, const QList<Press> &offeredAtRow, Bring bring, Offered offered,
                          QStringList &unreached)
{
    QList<Press> found;
    // A window whose print first keeps what was typed beside the row it
    // shows (a note's carrier) prints after that typing (kBeforeFirstLine),
    // as a new row's setup: printed alone it writes nothing.
    static const QMap<QString, QString> keptByPrint{{u"TfrmEmissaoNotaNegociar"_s, u"btnImprimir"_s}};
    if (const QString print = keptByPrint.value(name); !print.isEmpty()) {
        QStringList typed;
        for (const SetupStep &step : kBeforeFirstLine.value(name))
            typed << step.widget;
        for (Press press : offeredAtRow) {
            if (press.isAction || press.isGrid || press.name != print)
                continue;
            press.typed = Typed{Typed::NewRow};
            press.label = u"após digitar "_s + typed.join(u", "_s) + u", "_s + press.label;
            found << press;
        }
    }
    // A window offering neither is not opened again.
    static const QRegularExpression opening(u"\"(Novo|Alterar|Editar)\"$"_s);
    if (std::none_of(offeredAtRow.begin(), offeredAtRow.end(), [](const Press &press) {
            return !press.isAction && !press.isGrid && opening.match(press.label).hasMatch();
        }))
        return found;
    const auto savesOn = [&](QWidget *window, const QString &first, const QString &what, const Typed &typed) {
        bool any = false;
        for (Press press : offered(window)) {
            auto *b = press.isAction || press.isGrid ? nullptr : window->findChild<QAbstractButton *>(press.name);
            if (!b || press.name == first || !savesTyping(platform::plainCaption(b->text())))
                continue;
            press.first = first;
            press.typed = typed;
            press.label = what + u", "_s + press.label;
            found << press;
            any = true;
        }
        if (!any)
            unreached << name + u": "_s + what + u": nenhum botão que grave o digitado"_s;
    };
    // What a copy of the window offers to type once `firstName` is pressed:
    // a document's line and the button that puts it, else a new row's codes.
    const auto probeAfter = [&](const QString &firstName) {
        Typed offers;
        {
            const OpenedWindow probe(name);
            bring(probe);
            if (probe)
                handedByItsOpener(probe);
            auto *first = probe ? probe->findChild<QAbstractButton *>(firstName) : nullptr;
            if (first && first->isVisible() && first->isEnabled()) {
                QTest::mouseClick(first, Qt::LeftButton);
                tests::dialogs().take();
                if (probe)
                    offers = lineOf(probe);
            }
        }
        tests::dialogs().take();
        return offers;
    };
    // A fresh window with `firstName` pressed, then `typing` on it.
    const auto onFresh = [&](const QString &firstName, const std::function<void(QWidget *)> &typing) {
        const OpenedWindow window(name);
        bring(window);
        if (window)
            handedByItsOpener(window);
        auto *first = window ? window->findChild<QAbstractButton *>(firstName) : nullptr;
        if (!first || !first->isVisible() || !first->isEnabled())
            return;
        QTest::mouseClick(first, Qt::LeftButton);
        tests::dialogs().take();
        if (window)
            typing(window);
        tests::dialogs().take();
    };
    // The line typed and put: each save, the other desk's change after the
    // line is put, and between the line typed and its button.
    const auto linePresses = [&](QWidget *at, const QString &firstName, const QString &what, const Typed &line) {
        const QPointer<QWidget> window(at);
        typeFirstLine(window, name, line.line);
        tests::dialogs().take();
        putLine(window, line);
        const QString told = tests::dialogs().take().isEmpty() ? QString() : u" (com caixa)"_s;
        Typed beforeLine = line;
        beforeLine.otherDeskFirst = true;
        if (window)
            savesOn(window, firstName, what + u" e a linha posta por "_s + line.lineButton + told, line);
        if (window)
            savesOn(window, firstName, what + u", a linha digitada e a outra mesa antes de "_s + line.lineButton + told,
                    beforeLine);
    };
    // The row taken up: a change typed into a field bound to it; a window
    // whose row has none takes a line instead (an order's lines added).
    QString upName, upWhat;
    bool changeTyped = false;
    {
        const OpenedWindow window(name);
        bring(window);
        if (QAbstractButton *first = window ? captioned(window, {u"Alterar"_s, u"Editar"_s}) : nullptr) {
            upName = first->objectName();
            upWhat = u"após "_s + platform::plainCaption(first->text());
            QTest::mouseClick(first, Qt::LeftButton);
            tests::dialogs().take();
            const QString field = window ? typeChange(window) : QString();
            changeTyped = !field.isEmpty();
            if (changeTyped && window)
                savesOn(window, upName, upWhat + u" e digitar "_s + field, {Typed::Change});
        }
    }
    tests::dialogs().take();
    if (!upName.isEmpty() && !changeTyped) {
        const Typed line = probeAfter(upName);
        if (line.kind == Typed::Line)
            onFresh(upName, [&](QWidget *window) { linePresses(window, upName, upWhat, line); });
        else
            unreached << name + u": "_s + upWhat + u": nenhum campo da linha a digitar"_s;
    }
    // "Novo": a document's first line, else a new row's fields.
    QString newName;
    {
        const OpenedWindow window(name);
        bring(window);
        if (QAbstractButton *first = window ? captioned(window, {u"Novo"_s}) : nullptr)
            newName = first->objectName();
    }
    tests::dialogs().take();
    if (newName.isEmpty())
        return found;
    const Typed line = probeAfter(newName);
    onFresh(newName, [&](QWidget *window) {
        if (line.kind == Typed::Line) {
            linePresses(window, newName, u"após Novo"_s, line);
            return;
        }
        const Typed fill{Typed::NewRow, {}, line.kind == Typed::NewRow ? line.line : QStringList()};
        const QPointer<QWidget> held(window);
        const QStringList typed = typeNewRow(window, fill.line);
        tests::dialogs().take();
        if (typed.isEmpty())
            unreached << name + u": após Novo: nenhum campo da linha nova a digitar"_s;
        else if (held)
            savesOn(held, newName,
                    u"após Novo e digitar "_s + typed.mid(0, 3).join(u", "_s)
                        + (typed.size() > 3 ? u" e mais %1 campos"_s.arg(typed.size() - 3) : QString()),
                    fill);
    });
    return found;
}

} // namespace walk
