/*
 * Lets the clerk list, add and change delivery loads on top of RegisterWindow, which drives the
 * list, the editing and the saving. setup describes the table and the buttons, the constructor
 * adds the fields, and the overrides put the load's rules around the base steps. The employee's
 * name and nickname come from a separate query, qryFuncionario, so a step that changes the current
 * load or its CodFunc has to close that query or run lookUpEmployee again. Otherwise the labels
 * would show another load's employee.
 */
#include "sales/loads/tfrmcadlote.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

constexpr auto kTable = "select * from cadlote";
constexpr auto kList = "select * from cadlote order by codlote";
// Serves two readers: qryFuncionario for the name labels, and validateBeforeSave for checking that
// the code exists.
constexpr auto kEmployee = "select codfunc, nome, Apelido from cadfunc where codfunc = :codfunc";

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = u"frmCadLote"_s;
    s.caption = u"Cadastro de Lote"_s;
    s.clientSize = QSize(640, 400);
    s.tableName = u"tblLote"_s;
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = u"cadlote"_s;
    s.keyField = u"codlote"_s;
    s.listName = u"qryLista"_s;
    s.listSql = QString::fromLatin1(kList);
    s.listColumns = {gridColumn(u"codlote"_s, u"Código"_s, 60),
                     gridColumn(u"lote"_s, u"Lote / Descrição da Viagem"_s, 300),
                     gridColumn(u"datalote"_s, u"Dt. Lote"_s, 80),
                     gridColumn(u"dtconclusao"_s, u"Dt. Conclusão"_s, 90)};
    s.alterar = {u"btnAlterar"_s, u"Alterar"_s};
    s.sair = {u"btnSair"_s, u"Sair"_s};
    s.buttonOrder = {u"btnNovo"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s};
    s.escCloses = false;
    return s;
}

} // namespace

TfrmCadLote::TfrmCadLote(QWidget *owner) : RegisterWindow(owner, setup())
{
    qryFuncionario = dataset(u"qryFuncionario"_s, QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    // Fills the widget pointers, so it has to run before edtCodFunc is handed to onExit below.
    declareFields({
        {&lblCodLote, "lblCodLote", "Código:", "codlote", 0, Case::Upper, false, 90},
        {&lblDataLote, "lblDataLote", "Dt. Lote:", "datalote", 0, Case::Upper, true, 100},
        {&edtLote, "edtLote", "Lote / Descrição da Viagem:", "lote", 80, Case::Upper, false, 0, {}, {}, 3},
        {&edtDtSaida, "edtDtSaida", "Dt. Saída:", "dtsaida", 10, Case::Normal, false, 110, {},
         u"00/00/0000"_s},
        {&edtDtChegada, "edtDtChegada", "Dt. Chegada:", "dtchegada", 10, Case::Normal, true, 110, {},
         u"00/00/0000"_s},
        {&edtCodFunc, "edtCodFunc", "Cód. Vendedor:", "CodFunc", 11, Case::Normal, false, 110},
    });
    lblNomeFunc = label("lblNomeFunc");
    lblApelido = label("lblApelido");
    for (QLabel *l : {lblNomeFunc, lblApelido}) {
        l->setParent(tsDetalhes);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(200);
    }
    new LabelBinder(lblNomeFunc, qryFuncionario, u"nome"_s);
    new LabelBinder(lblApelido, qryFuncionario, u"Apelido"_s);
    place(u"Nome:"_s, lblNomeFunc, 4, 0, 3);
    place(u"Apelido:"_s, lblApelido, 5, 0, 3);
    onExit(edtCodFunc, [this] { edtCodFuncExit(); });
    // Closed loads stand out in yellow: they can no longer be changed.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int) {
        // Only dtconclusao decides the colour; a load with a production order but no conclusion
        // date stays uncoloured.
        RowStyle style;
        if (!q.FieldByName(u"dtconclusao"_s).IsNull())
            style.background = QBrush(Qt::yellow);
        return style;
    };
    if (PageControl1)
        PageControl1->setTabText(PageControl1->indexOf(tsListagem), u"Lista"_s);
    FormCreate();
    showList();
}

void TfrmCadLote::newRowDefaults()
{
    // Clears the name and nickname left from the load shown before.
    qryFuncionario->Close();
    const auto set = [this](const char *field, const QVariant &value) {
        table()->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("datalote", ServerClock::today()); // the day the load was registered
    set("usuario", CurrentLogin);
    set("codusuario", CurrentUserCode.toLongLong());
    set("codos", 0);
}

// The load's employee becomes the salesperson of every order typed for the
// load: a code nobody has (the search left without a pick) would make sales
// that count for nobody. "0" is a load without one.
bool TfrmCadLote::validateBeforeSave()
{
    // An empty code or 0 passes without a query; 9999 passes only if cadfunc has it. The database
    // is asked afresh, since qryFuncionario holds just the result of the last lookup.
    const QVariant code = table()->FieldByName(u"CodFunc"_s).value();
    if (code.isNull() || code.toLongLong() == 0 || sql::any(kEmployee, {{"codfunc", code}}))
        return true;
    Warn(this,
         u"O código %1 do campo \"Cód. Vendedor:\" não está no cadastro de funcionários: informe um funcionário "
         u"cadastrado, ou 0 para um carregamento sem funcionário. Nada foi gravado."_s.arg(code.toLongLong()),
         titles::Atencao);
    edtCodFunc->setFocus();
    return false;
}

void TfrmCadLote::DBGrid1DblClick()
{
    if (isEditing() || !list()->Active() || list()->IsEmpty())
        return;
    // Tested before the base handler runs, so that a double click on a closed load stops at the
    // message.
    if (!list()->FieldByName(u"dtconclusao"_s).IsNull()) {
        inform(u"Esse lote já está encerrado, portanto, não se pode mais alterar nada nele."_s,
               titles::Atencao, Icon::Information);
        return;
    }
    RegisterWindow::DBGrid1DblClick();
    // The lookup reads table(), so it waits until the base handler has picked the load.
    if (mode() == Mode::Picked)
        lookUpEmployee();
}

void TfrmCadLote::btnSalvarClick()
{
    RegisterWindow::btnSalvarClick();
    // Still editing means the save did not go through, for instance because validateBeforeSave
    // refused it; the user then stays on the details.
    if (!isEditing())
        showList();
}

void TfrmCadLote::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    // The abandoned edit may have changed CodFunc, so the labels are read again from the row that
    // remains.
    lookUpEmployee();
    showList();
}

void TfrmCadLote::edtCodFuncExit()
{
    if (edtCodFunc->text().trimmed().isEmpty()) {
        edtCodFunc->setText(u"0"_s);
        // lookUpEmployee reads the table's field and not the edit, so the 0 is written to both.
        table()->FieldByName(u"CodFunc"_s).setValue(0);
    }
    lookUpEmployee();
    // A blank turned into 0 gets here too, unless an employee has code 0. The callback repeats the
    // lookup for the code picked.
    if (qryFuncionario->IsEmpty())
        openSearch(windows::TfrmProcFunc2, edtCodFunc, [this] { lookUpEmployee(); });
}

void TfrmCadLote::lookUpEmployee()
{
    // Closed before the test below, so that with no current load the labels do not keep the
    // previous employee.
    qryFuncionario->Close();
    if (!table()->Active() || table()->IsEmpty())
        return;
    qryFuncionario->bind(u"codfunc"_s, table()->FieldByName(u"CodFunc"_s).value());
    qryFuncionario->Open();
}

TARVELO_REGISTER_WINDOW(TfrmCadLote)
