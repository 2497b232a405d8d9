#include "registers/customers/tfrmfichadecliente.h"

#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/windowregistry.h"
#include "registers/customers/creditrules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kCustomer = "select * from cadcliente where codcli = :codcli";
constexpr auto kParameters = "select * from cadparametos order by codempresa limit 1";
constexpr auto kItems = R"(
select pedidoitens.dtpedido, cadprod.descricao, pedidoitens.vlliq, pedidoitens.qt,
       pedidoitens.numped, pedidoitens.codprod, cadprod.referencia
from pedidoitens, cadcliente, cadprod
where pedidoitens.codcli = cadcliente.codcli and cadprod.codprod = pedidoitens.codprod
  and cadcliente.codcli = :codcli
  and (:periodo = 0 or pedidoitens.dtpedido between :d1 and :d2)
order by pedidoitens.dtpedido desc)";
constexpr auto kPeriodTotal = R"(
select sum(vlliquido) total
from pedido
where codcli = :codcli and dtpedido between :d1 and :d2)";

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QLabel *value(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TfrmFichaDeCliente::TfrmFichaDeCliente(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmFichaDeCliente"));
    setWindowTitle(QStringLiteral("Ficha de Cliente"));
    CheckBox1 = new QCheckBox(QStringLiteral("Especificar Data"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    d1 = new QLineEdit(Panel1);
    d1->setObjectName(QStringLiteral("d1"));
    d1->setInputMask(QStringLiteral("99/99/9999;_"));
    d2 = new QLineEdit(Panel1);
    d2->setObjectName(QStringLiteral("d2"));
    d2->setInputMask(QStringLiteral("99/99/9999;_"));
    btnImprimir = new QPushButton(Imagens(5), QStringLiteral("Imprimir"), Panel1);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnPesquisar = new QPushButton(Imagens(7), QStringLiteral("Pesquisar"), Panel1);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnSair = new QPushButton(Imagens(6), QStringLiteral("Sair [ESC]"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    lblCliente = value(Panel2, "lblCliente");
    lblEndereco = value(Panel2, "lblEndereco");
    lblCidade = value(Panel2, "lblCidade");
    lblCep = value(Panel2, "lblCep");
    lblUf = value(Panel2, "lblUf");
    lblFone = value(Panel2, "lblFone");
    DtProxVisita = value(Panel2, "DtProxVisita");
    DtProxVisita->setText(QStringLiteral("Data"));
    lblTotal = value(Panel2, "lblTotal");
    Image1 = value(Panel2, "Image1");
    Image1->setFixedSize(120, 120);
    Image1->setScaledContents(true);

    qryCliente = new platform::Query(this);
    qryCliente->setObjectName(QStringLiteral("qryCliente"));
    qryCliente->setSql(QString::fromLatin1(kCustomer));
    qryGrid = new platform::Query(this);
    qryGrid->setObjectName(QStringLiteral("qryGrid"));
    qryGrid->setSql(QString::fromLatin1(kItems));
    qryVlTotalPeriodo = new platform::Query(this);
    qryVlTotalPeriodo->setObjectName(QStringLiteral("qryVlTotalPeriodo"));
    qryVlTotalPeriodo->setSql(QString::fromLatin1(kPeriodTotal));
    qryParametros = new platform::Query(this);
    qryParametros->setObjectName(QStringLiteral("qryParametros"));
    qryParametros->setSql(QString::fromLatin1(kParameters));
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const QString money = QStringLiteral("##,##0.00");
    DBGrid1->setDataset(qryGrid, {{QStringLiteral("dtpedido"), QStringLiteral("DATA"), 80},
                                  {QStringLiteral("numped"), QStringLiteral("PEDIDO"), 60},
                                  {QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 80},
                                  {QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 260},
                                  {QStringLiteral("qt"), QStringLiteral("QTDE"), 60, {}, money},
                                  {QStringLiteral("vlliq"), QStringLiteral("VALOR"), 80, {}, money}});

    setClientSize(780, 520);
    auto *header = new QHBoxLayout(Panel1);
    header->addWidget(CheckBox1);
    header->addWidget(new QLabel(QStringLiteral("De:"), Panel1));
    header->addWidget(d1);
    header->addWidget(new QLabel(QStringLiteral("até:"), Panel1));
    header->addWidget(d2);
    header->addWidget(btnImprimir);
    header->addWidget(btnPesquisar);
    header->addWidget(btnSair);
    auto *body = new QVBoxLayout(Panel2);
    auto *card = new QGridLayout;
    const auto row = [&](int r, int c, const char *caption, QLabel *label) {
        card->addWidget(new QLabel(QString::fromUtf8(caption), Panel2), r, c);
        card->addWidget(label, r, c + 1);
    };
    row(0, 0, "CLIENTE:", lblCliente);
    row(1, 0, "ENDEREÇO:", lblEndereco);
    row(2, 0, "CIDADE:", lblCidade);
    row(2, 2, "CEP:", lblCep);
    row(3, 0, "UF:", lblUf);
    row(3, 2, "FONE:", lblFone);
    row(4, 0, "PRÓX.VISITA:", DtProxVisita);
    row(4, 2, "TOTAL:", lblTotal);
    card->addWidget(Image1, 0, 4, 5, 1);
    body->addLayout(card);
    body->addWidget(DBGrid1, 1);

    const auto click = [this](QPushButton *b, void (TfrmFichaDeCliente::*step)()) {
        connect(b, &QPushButton::clicked, this,
                [this, step] { platform::guarded([this, step] { (this->*step)(); }); });
    };
    click(btnImprimir, &TfrmFichaDeCliente::btnImprimirClick);
    click(btnPesquisar, &TfrmFichaDeCliente::btnPesquisarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { platform::guarded([this] { CheckBox1Click(); }); });
    connect(qryGrid, &platform::Query::scrolled, this, [this] { showPicture(); });

    m_customer = owner ? owner->property("codcli") : QVariant();
    qryCliente->bind(QStringLiteral("codcli"), m_customer);
    qryCliente->Open();
    qryParametros->Open();
    const auto field = [this](const char *name) {
        return qryCliente->FieldByName(QString::fromLatin1(name)).AsString();
    };
    lblCliente->setText(field("cliente"));
    lblEndereco->setText(field("endereco"));
    lblCidade->setText(field("cidade"));
    lblCep->setText(field("cep"));
    lblUf->setText(field("uf"));
    lblFone->setText(field("tel1"));
    loadGrid(false);
    m_nextVisit = nextVisit(platform::Clock::today(),
                            int(qryCliente->FieldByName(QStringLiteral("periodicidade")).AsInteger()));
    DtProxVisita->setText(m_nextVisit.toString(kDateFormat));
}

void TfrmFichaDeCliente::loadGrid(bool period)
{
    qryGrid->Close();
    qryGrid->bind(QStringLiteral("codcli"), m_customer);
    qryGrid->bind(QStringLiteral("periodo"), period ? 1 : 0);
    qryGrid->bind(QStringLiteral("d1"), QDate::fromString(d1->text(), kDateFormat));
    qryGrid->bind(QStringLiteral("d2"), QDate::fromString(d2->text(), kDateFormat));
    qryGrid->Open();
}

void TfrmFichaDeCliente::btnPesquisarClick()
{
    const QDate from = QDate::fromString(d1->text(), kDateFormat);
    const QDate to = QDate::fromString(d2->text(), kDateFormat);
    if (!from.isValid() || !to.isValid()) {
        platform::MessageBox(QStringLiteral("Informe um período válido."), QStringLiteral("Atenção"),
                             platform::Icon::Warning, platform::Button::Ok, platform::Button::None,
                             this);
        d1->setFocus();
        return;
    }
    loadGrid(true);
    qryVlTotalPeriodo->Close();
    qryVlTotalPeriodo->bind(QStringLiteral("codcli"), m_customer);
    qryVlTotalPeriodo->bind(QStringLiteral("d1"), from);
    qryVlTotalPeriodo->bind(QStringLiteral("d2"), to);
    qryVlTotalPeriodo->Open();
    const platform::Field &total = qryVlTotalPeriodo->FieldByName(QStringLiteral("total"));
    lblTotal->setText(total.IsNull() ? QString()
                                     : platform::FormatFloat(QStringLiteral("##,##0.00"),
                                                             total.AsMoney()));
}

void TfrmFichaDeCliente::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        d1->setEnabled(true);
        d2->setEnabled(true);
        const QString today = platform::Clock::today().toString(kDateFormat);
        d1->setText(today);
        d2->setText(today);
        btnPesquisarClick();
        d1->setFocus();
    } else {
        loadGrid(false);
        d1->setEnabled(false);
        d2->setEnabled(false);
    }
}

void TfrmFichaDeCliente::showPicture()
{
    if (!qryGrid->Active() || qryGrid->IsEmpty() || qryParametros->IsEmpty())
        return;
    const QString folder = qryParametros->FieldByName(QStringLiteral("fotos")).AsString();
    QPixmap picture;
    if (picture.load(folder + qryGrid->FieldByName(QStringLiteral("referencia")).AsString()
                     + QStringLiteral(".jpg"))
        || picture.load(folder + QStringLiteral("logo.jpg")))
        Image1->setPixmap(picture);
}

void TfrmFichaDeCliente::btnImprimirClick()
{
    using namespace platform::Style;
    platform::PrintProfile profile;
    profile.title = QStringLiteral("Ficha de Cliente");
    platform::PrintJob job(profile);
    const auto field = [this](const char *name) {
        return qryCliente->FieldByName(QString::fromLatin1(name)).AsString();
    };
    job.open();
    job.centred(2, 46, QStringLiteral("Ficha de Cliente"), Expanded);
    job.text(4, 5, QStringLiteral("Nome: ") + field("cliente"), Cpi17);
    job.text(5, 5, QStringLiteral("Endereco: ") + field("endereco"), Cpi17);
    job.text(5, 60, QStringLiteral("Cep: ") + field("cep"), Cpi17);
    job.text(6, 5, QStringLiteral("Cidade: ") + field("cidade"), Cpi17);
    job.text(6, 60, QStringLiteral("Bairro: ") + field("bairro"), Cpi17);
    job.text(6, 80, QStringLiteral("Estado: ") + field("uf"), Cpi17);
    if (field("tipofj") != u"F") {
        job.text(7, 5, QStringLiteral("CNPJ: ") + field("cnpj"), Cpi17);
        job.text(7, 60, QStringLiteral("IE: ") + field("ie"), Cpi17);
    } else {
        job.text(7, 5, QStringLiteral("CPF: ") + field("cpf"), Cpi17);
    }
    // The next visit gets a line of its own, below the UF it would otherwise cover.
    job.text(8, 5, QStringLiteral("Prox. Visita: ") + m_nextVisit.toString(kDateFormat), Cpi17);
    const auto headings = [&job](int line) {
        job.text(line, 2, QStringLiteral("Data Visita"), Cpi12);
        job.text(line, 15, QStringLiteral("Descricao"), Cpi12);
        job.text(line, 75, QStringLiteral("Qnt"), Cpi12);
        job.right(line, 96, QStringLiteral("Valor liq."), Cpi12);
        job.horizontalRule(line + 1, 1, 96);
    };
    headings(9);
    int line = 11;
    platform::Money sum;
    const QString money = QStringLiteral("##,##0.00");
    const int mark = qryGrid->RecNo();
    for (qryGrid->First(); !qryGrid->Eof(); qryGrid->Next()) {
        const platform::Money value = qryGrid->FieldByName(QStringLiteral("vlliq")).AsMoney();
        job.text(line, 2, qryGrid->FieldByName(QStringLiteral("dtpedido")).AsDate().toString(kDateFormat),
                 Cpi12);
        job.text(line, 15, qryGrid->FieldByName(QStringLiteral("descricao")).AsString(), Cpi12);
        job.text(line, 75, platform::FormatFloat(QStringLiteral("0.##"),
                                                 qryGrid->FieldByName(QStringLiteral("qt")).AsFloat()),
                 Cpi12);
        job.right(line, 96, platform::FormatFloat(money, value), Cpi12);
        sum += value;
        ++line;
        if (line > 61) {
            job.text(line, 2, QStringLiteral("Continua"), Cpi12);
            job.newPage();
            headings(1);
            line = 3;
        }
    }
    if (mark > 0)
        qryGrid->setRecNo(mark);
    job.right(line, 96, QStringLiteral("Total: ") + platform::FormatFloat(money, sum), Bold | Cpi12);
    job.close(this);
}

void TfrmFichaDeCliente::FormKeyDown(QKeyEvent *event)
{
    QPushButton *target = nullptr;
    switch (event->key()) {
    case Qt::Key_Escape: target = btnSair; break;
    case Qt::Key_F5: target = btnPesquisar; break;
    case Qt::Key_F3: target = btnImprimir; break;
    default: return;
    }
    target->click();
}

TARVELO_REGISTER_WINDOW(TfrmFichaDeCliente)
