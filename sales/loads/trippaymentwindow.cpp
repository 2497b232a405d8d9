/*
 * Shared entry window for money spent on a load's trip: the derived window supplies a Setup, its
 * extra fields and the book() that writes the payable. The constructor takes the current load from
 * the globals, and FormCreate then lays out the page and locks it until Novo. Salvar runs the
 * refusals, asks the clerk, and only then calls book() inside a transaction that holds the load.
 * Closing resets the shared load and employee codes.
 */
#include "sales/loads/trippaymentwindow.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/tfrmpincipal.h"
#include "core/sales/deliveryloads.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/money.h"
#include "sales/loads/loads.h"

#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Run only to learn whether a row exists; the column selected is not used.
constexpr auto kLoadEmployee = "select codfunc from cadfunc where codfunc = :codfunc";

} // namespace

// Leaves the layout to FormCreate: addFields is virtual, and a call from this constructor would
// reach the empty version of this class, not the derived window's.
TripPaymentWindow::TripPaymentWindow(QWidget *owner, const Setup &setup)
    : TfrmModelo(owner), m_setup(setup)
{
    setWindowTitle(setup.caption);
    qryParametros = ParametersRow(this);
    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    tsLancamento = new QWidget;
    tsLancamento->setObjectName(u"tsLancamento"_s);
    PageControl1->addTab(tsLancamento, u"Lançamento"_s);
    lblCodLote = label("lblCodLote");
    lblLote = label("lblLote");
    lblLote->setMinimumWidth(260);
    edtValor = new QLineEdit(u"0,00"_s, tsLancamento);
    edtValor->setObjectName(u"edtValor"_s);
    decimalField(edtValor, platform::TypedNumber::amount());
    edtHistorico = new QLineEdit(u"LANÇAMENTO DE DESPESAS DE VIAGEM"_s, tsLancamento);
    edtHistorico->setObjectName(u"edtHistorico"_s);
    edtHistorico->setMinimumWidth(360);
    setCharCase(edtHistorico, CharCase::Upper);
    edtData = new DateEdit(tsLancamento);
    edtData->setObjectName(u"edtData"_s);

    // Without a load m_codlote stays 0 and the window still opens; the refusal comes at Salvar.
    if (loads::isLoad(CodLoteAtual)) {
        m_codlote = CodLoteAtual.trimmed().toLongLong();
        lblCodLote->setText(QString::number(m_codlote));
        lblLote->setText(NomeLoteAtual);
    }
    onClick(btnNovo, &TripPaymentWindow::btnNovoClick);
    onClick(btnSalvar, &TripPaymentWindow::btnSalvarClick);
    onClick(btnCancelar, &TripPaymentWindow::btnCancelarClick);
    onClick(btnSair, &TripPaymentWindow::btnSairClick);
}

// Must be called from the derived constructor, once the widgets that its addFields hands over
// exist.
void TripPaymentWindow::FormCreate()
{
    setClientSize(600, 300);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    QList<QPair<QString, QWidget *>> rows{{u"Informe um valor:"_s, edtValor},
                                          {u"Histórico:"_s, edtHistorico},
                                          {u"Dt. Lançamento:"_s, edtData}};
    // The derived window appends to the three shared rows, so its fields come below them; the
    // load's row is put above them all in the form.
    addFields(rows);
    QList<QList<layout::Item>> form{{u"Carregamento:"_s, layout::HBox{lblCodLote, lblLote, layout::Stretch{}}}};
    for (const auto &[caption, field] : rows)
        form.append({caption, field});
    layout::VBox{layout::Form(form), layout::Stretch{}}.attachTo(tsLancamento);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(PageControl1);
    setEntering(false);
}

// Switches between the two states of the window: Novo and Sair are enabled exactly when the page,
// Salvar and Cancelar are not. It touches no field contents, so what was typed is still there at
// the next Novo.
void TripPaymentWindow::setEntering(bool entering)
{
    tsLancamento->setEnabled(entering);
    btnNovo->setEnabled(!entering);
    btnSair->setEnabled(!entering);
    btnSalvar->setEnabled(entering);
    btnCancelar->setEnabled(entering);
}

// Closes and reopens the query on each call, so that an account changed while the window is open
// is seen. With no parameters row the result is a null QVariant, which Salvar treats as an account
// not set.
QVariant TripPaymentWindow::parameter(const char *column)
{
    qryParametros->Close();
    qryParametros->Open();
    return qryParametros->IsEmpty() ? QVariant()
                                    : qryParametros->FieldByName(QString::fromLatin1(column)).value();
}

void TripPaymentWindow::btnNovoClick()
{
    setEntering(true);
    // Comes after the page is enabled, since Qt gives no focus to a disabled widget.
    edtValor->setFocus();
}

void TripPaymentWindow::btnCancelarClick()
{
    setEntering(false);
}

// Each refusal tells its reason and returns with the entry still open, so the clerk can correct it
// and save again. The question comes after the checks, so nobody confirms an entry that one of
// them would refuse.
void TripPaymentWindow::btnSalvarClick()
{
    // A payable of no load would be a trip expense of no trip.
    if (m_codlote <= 0) {
        Warn(this, loads::noLoadChosen(), titles::Atencao);
        return;
    }
    const QVariant account = parameter(m_setup.parameterAccount);
    // Null, blank and zero all mean not set; text such as "abc" converts to 0 and is refused too.
    if (account.isNull() || account.toString().trimmed().isEmpty() || account.toLongLong() == 0) {
        Warn(this, m_setup.missingAccount, titles::Atencao);
        return;
    }
    // The checks stop at the first one that refuses, so the clerk gets one message at a time.
    if (employeeRefused() || entryRefused() || historyTooLong())
        return;
    if (!Ask(this, u"Deseja salvar este lançamento?"_s, titles::Atencao))
        return;
    // Read once, ahead of the transaction, so that a repeated attempt books the same value and
    // day.
    const Money valor = typedMoney(edtValor);
    const QDate day = edtData->date();
    // The load is held while its payable is written: one cancelled at another
    // workstation meanwhile takes no trip payable.
    const bool booked = retryOnConflict(nullptr, [&] {
        // Opened inside the lambda, so each attempt has its own transaction. When the load cannot
        // be held the lambda leaves before book(), with nothing written.
        Transaction transaction;
        if (!orders::holdLoad(m_codlote))
            return false;
        book(valor, day, m_codlote);
        transaction.commit();
        return true;
    });
    if (!booked) {
        Warn(this, loads::loadGone(m_codlote), titles::Atencao);
        return;
    }
    setEntering(false);
}

// A trip's money is owed by the load's employee: a load without one, or with
// one the register no longer has, would book an advance owed by nobody.
bool TripPaymentWindow::employeeRefused()
{
    // Empty or non-numeric text leaves ok false; that, zero and negative codes count as a load
    // without an employee, and the register is not asked.
    bool ok = false;
    const qint64 codfunc = CodFuncLoteAtual.trimmed().toLongLong(&ok);
    QString refusal;
    if (!ok || codfunc <= 0)
        refusal = u"O carregamento %1 não tem funcionário: informe-o no campo \"Cód. Vendedor:\" do cadastro "
                  u"de lote e lance de novo."_s.arg(m_codlote);
    else if (!sql::any(kLoadEmployee, {{"codfunc", codfunc}}))
        refusal = u"O funcionário %1 do carregamento %2 não está no cadastro de funcionários: informe outro no "
                  u"campo \"Cód. Vendedor:\" do cadastro de lote e lance de novo."_s.arg(codfunc).arg(m_codlote);
    if (refusal.isEmpty())
        return false;
    Warn(this, refusal, titles::Atencao);
    return true;
}

// The history typed and what the payable adds to it go into one column: a
// history it cannot hold is told, by its caption, before the question.
bool TripPaymentWindow::historyTooLong()
{
    const QList<ColumnInfo> columns = Connection::defaultConnection()->columns(u"contaspagar"_s);
    const auto column = std::find_if(columns.cbegin(), columns.cend(), [](const ColumnInfo &c) {
        return c.name.compare(u"historico"_s, Qt::CaseInsensitive) == 0;
    });
    // A column not found, or one reporting no maximum length, sets no limit here.
    if (column == columns.cend() || column->maxChars <= 0)
        return false;
    // With a column of 100 letters and 30 appended, room is 70: a text of 70 passes and one of 71
    // is refused. If the appended part alone exceeds the column, room is negative and even an
    // empty history is refused; the message then shows 0 as the maximum.
    const qint64 room = column->maxChars - appendedToHistory().size();
    if (edtHistorico->text().size() <= room)
        return false;
    Warn(this,
         u"O Histórico tem %1 letras e cabem no máximo %2 neste lançamento; encurte-o e salve de novo."_s
             .arg(edtHistorico->text().size())
             .arg(std::max<qint64>(room, 0)),
         titles::Atencao);
    edtHistorico->setFocus();
    return true;
}

void TripPaymentWindow::btnSairClick()
{
    close();
}

// Leaving the window ends the current load for the screens opened later.
void TripPaymentWindow::FormClose()
{
    // "0" is the code for none: employeeRefused, for one, takes it as no employee.
    CodLoteAtual = u"0"_s;
    CodFuncLoteAtual = u"0"_s;
    TfrmModelo::FormClose();
}
