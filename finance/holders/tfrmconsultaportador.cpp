/*
 * Searches receivable titles while the clerk types and hands the selected one to the statement or
 * the transfer window. The controls that narrow the list end in Edit1Change, which builds the SQL
 * from the chosen row of kFilters, binds the text, the state and the cheque box, and reopens
 * qryTitulos. The index of RadioGroup1 is the row number in kFilters, and that of RadioGroup2 is
 * the value of :quitacao. The menu actions copy the current row into a TitleOfHolderQuery and open
 * the next window with it.
 */
#include "finance/holders/tfrmconsultaportador.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/holders/holderhandoffs.h"
#include "platform/radiogroup.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// %1: the chosen filter's condition on :texto; %2: its ordering column.
constexpr auto kTitles = R"(
select contasreceber.codrec, contasreceber.numped, contasreceber.parcela, contasreceber.codcli,
       contasreceber.vlliq, contasreceber.numcheque, cadcliente.cliente, cadcliente.cpf,
       cadcliente.cnpj, cadcliente.endereco, cadcliente.cidade, cadcliente.bairro, cadcliente.uf,
       cadmoeda.moeda
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
join cadmoeda on cadmoeda.codmoeda = contasreceber.moedaorig
where %1
  and (:quitacao = 2
       or (:quitacao = 0 and contasreceber.dtquitacao is null)
       or (:quitacao = 1 and contasreceber.dtquitacao is not null))
  and (:cheques = 0 or cadmoeda.tipo = 'CH')
order by %2, contasreceber.codrec)";

// Keys and orders are compared as the text typed, so that a text that is no
// number simply finds nothing.
struct FilterOf
{
    const char *caption;
    // Goes into the SQL as text, as order does; what the clerk types goes in as the bound :texto
    // instead.
    const char *condition;
    const char *order;
    const char *hint; // nullptr: the hint stays as it was
    // True goes with a like condition, false with an equals one: a % added to the text would make
    // the equals test fail.
    bool prefix;
};
// The position of a row is its radio index. The constructor picks 0 for the customer, so that row
// has to stay first.
const FilterOf kFilters[] = {
    {"Cliente", "cadcliente.cliente like :texto", "cadcliente.cliente",
     "Digite o nome do Cliente desejado:", true},
    {"Lançamento", "cast(contasreceber.codrec as char) = :texto", "contasreceber.codrec",
     "Digite o Lançamento desejado:", false},
    {"Nº. Cheque", "contasreceber.numcheque like :texto", "contasreceber.numcheque",
     "Digite o Número do Cheque desejado:", true},
    {"CPF", "cadcliente.cpf like :texto", "cadcliente.cpf", "Digite o CPF desejado:", true},
    {"CNPJ", "cadcliente.cnpj like :texto", "cadcliente.cnpj", "Digite o CNPJ desejado:", true},
    {"IE", "cadcliente.ie like :texto", "cadcliente.ie", "Digite a Inscrição Estadual desejada:",
     true},
    {"Pedido", "cast(contasreceber.numped as char) = :texto", "contasreceber.numped", nullptr,
     false},
};

// Taken from kFilters so that captions and conditions stay in the same order. Read as UTF-8,
// because some captions have accents.
QStringList filterCaptions()
{
    QStringList captions;
    for (const FilterOf &f : kFilters)
        captions << QString::fromUtf8(f.caption);
    return captions;
}

} // namespace

TfrmConsultaPortador::TfrmConsultaPortador(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConsultaPortador"));
    setWindowTitle(QStringLiteral("Consulta Portador do Título"));
    createControls();
    layOut();
    connectHandlers();
    // Customers, every title, cheques only: the list opens with every cheque.
    RadioGroup1->setItemIndex(0);
    // Called for its hint as well as its search: it writes the first text of Label1. The list it
    // loads is replaced by the search of RadioGroup2Click, once the state is set to every title.
    RadioGroup1Click();
    RadioGroup2->setItemIndex(2);
    RadioGroup2Click();
}

void TfrmConsultaPortador::createControls()
{
    qryTitulos = dataset(QStringLiteral("qryTitulos"));
    qryTitulos->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryTitulos->setDisplayFormat(QStringLiteral("vlliq"), QStringLiteral("##,##0.00"));
    Label1 = label("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    RadioGroup1 = new platform::RadioGroup("RadioGroup1", QStringLiteral("Filtros:"), filterCaptions(), 2, this);
    // The order of the items is the code of :quitacao: 0 open, 1 settled, 2 all.
    RadioGroup2 = new platform::RadioGroup("RadioGroup2", QStringLiteral("Tipo:"),
                                 {QStringLiteral("Somente Abertos"),
                                  QStringLiteral("Somente Quitados"), QStringLiteral("Todos")},
                                 1, this);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente Cheques"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Set before the first search, which reads it: this is what limits the opening list to
    // cheques.
    CheckBox1->setChecked(true);
    Label2 = label("Label2");
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryTitulos,
        {gridColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"), 75),
         gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 60),
         gridColumn(QStringLiteral("parcela"), QStringLiteral("Parc."), 40),
         gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód.Cliente"), 75),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
         gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 100),
         gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 120),
         gridColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"), 200),
         gridColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"), 120),
         gridColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"), 120),
         gridColumn(QStringLiteral("uf"), QStringLiteral("UF"), 30),
         gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
         gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 120)});
    // With this policy Qt builds the right-click menu from the actions added to the grid, so an
    // action without addAction would not show.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto action = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, DBGrid1);
        a->setObjectName(QString::fromLatin1(name));
        DBGrid1->addAction(a);
        return a;
    };
    Verextrato1 = action("Verextrato1", QStringLiteral("Ver extrato"));
    AlterarPortador1 = action("AlterarPortador1", QStringLiteral("Alterar Portador"));
}

void TfrmConsultaPortador::layOut()
{
    setClientSize(780, 480);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{HBox{VBox{Label1, Edit1, HBox{CheckBox1, Stretch{}, Label2}}, RadioGroup1, RadioGroup2},
         DBGrid1}
        .attachTo(Panel2);
    // Maximum keeps the groups from growing beyond their natural height, so spare height goes to
    // the grid.
    for (QWidget *group : {static_cast<QWidget *>(RadioGroup1), static_cast<QWidget *>(RadioGroup2)})
        group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    Edit1->setMinimumWidth(280);
}

void TfrmConsultaPortador::connectHandlers()
{
    onClick(btnSair, &TfrmConsultaPortador::btnSairClick);
    onClick(CheckBox1, &TfrmConsultaPortador::CheckBox1Click);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Turns a handler into a slot run under guarded. The slot takes no arguments, and Qt drops
    // those a signal carries, so one form serves the text field, the radio groups and the menu
    // actions.
    const auto guard = [this](void (TfrmConsultaPortador::*handler)()) {
        return [this, handler] { platform::guarded([&] { (this->*handler)(); }); };
    };
    connect(Edit1, &QLineEdit::textChanged, this, guard(&TfrmConsultaPortador::Edit1Change));
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this,
            guard(&TfrmConsultaPortador::RadioGroup1Click));
    connect(RadioGroup2, &platform::RadioGroup::itemClicked, this,
            guard(&TfrmConsultaPortador::RadioGroup2Click));
    connect(Verextrato1, &QAction::triggered, this, guard(&TfrmConsultaPortador::Verextrato1Click));
    connect(AlterarPortador1, &QAction::triggered, this,
            guard(&TfrmConsultaPortador::AlterarPortador1Click));
}

void TfrmConsultaPortador::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    // Down from the search field enters the list; with the focus elsewhere the key is left as the
    // base class handled it.
    if (event->key() == Qt::Key_Down && QApplication::focusWidget() == Edit1) {
        event->accept();
        DBGrid1->setFocus();
    }
}

void TfrmConsultaPortador::Edit1Change()
{
    // An index below 0, with nothing chosen, would read before the array; it counts as the
    // customer filter.
    const int index = std::max(RadioGroup1->itemIndex(), 0);
    const FilterOf &filter = kFilters[index];
    // A bound value can't stand for a column, so condition and order are put into the text and the
    // SQL is set anew at each search. Both places are filled in one pass.
    qryTitulos->setSql(QString::fromLatin1(kTitles).arg(QString::fromLatin1(filter.condition),
                                                        QString::fromLatin1(filter.order)));
    // The two number filters compare whole texts: 12 finds title 12 but not 120, and an empty
    // field finds none. Only the like filters get a pattern.
    qryTitulos->bind(QStringLiteral("texto"), filter.prefix ? platform::likePrefix(Edit1->text())
                                                            : Edit1->text())
        .bind(QStringLiteral("quitacao"), std::max(RadioGroup2->itemIndex(), 0))
        .bind(QStringLiteral("cheques"), CheckBox1->isChecked() ? 1 : 0);
    qryTitulos->Open();
    // At least two digits: 7 shows as 07, 125 as it is.
    Label2->setText(QStringLiteral("Quantidade: %1").arg(qryTitulos->RecordCount(), 2, 10, QLatin1Char('0')));
}

void TfrmConsultaPortador::RadioGroup1Click()
{
    Edit1Change();
    // Pedido has no hint, so Label1 keeps that of the filter chosen before.
    if (const char *hint = kFilters[std::max(RadioGroup1->itemIndex(), 0)].hint)
        Label1->setText(QString::fromUtf8(hint));
}

void TfrmConsultaPortador::RadioGroup2Click()
{
    Edit1Change();
}

void TfrmConsultaPortador::CheckBox1Click()
{
    Edit1Change();
}

// Copies the current row; returns false, with title left as it was, when the query is closed or
// found nothing. Both menu actions then open no window.
bool TfrmConsultaPortador::selectedTitle(TitleOfHolderQuery &title) const
{
    if (!qryTitulos->Active() || qryTitulos->IsEmpty())
        return false;
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryTitulos->FieldByName(QString::fromLatin1(name));
    };
    title.codrec = field("codrec").AsInteger();
    // Kept as a QVariant so that a missing order stays null and can be shown blank instead of as a
    // number.
    title.numped = field("numped").value();
    title.cliente = field("cliente").AsString();
    title.cpf = field("cpf").AsString();
    title.cnpj = field("cnpj").AsString();
    title.numcheque = field("numcheque").AsString();
    title.valor = field("vlliq").AsMoney();
    return true;
}

void TfrmConsultaPortador::Verextrato1Click()
{
    TitleOfHolderQuery title;
    // title ends with this method, so a window has to copy what it keeps, as
    // TfrmExtratoPortador::prepare does.
    if (selectedTitle(title))
        platform::OpenWindowWith(windows::TfrmExtratoPortador, this, title);
}

void TfrmConsultaPortador::AlterarPortador1Click()
{
    TitleOfHolderQuery title;
    if (selectedTitle(title))
        platform::OpenWindowWith(windows::TfrmTransferenciaPortador, this, title);
}

void TfrmConsultaPortador::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmConsultaPortador)
