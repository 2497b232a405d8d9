#include "finance/financing/tfrmcartacobranca.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/financing/screenparts.h"
#include "finance/financing/collectionprints.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kCustomers = R"(
select *
from cadcliente
where (:texto = '%' or cliente like :texto)
order by cliente)";
constexpr auto kCompany = "select * from cadempresa order by codempresa limit 1";

} // namespace

TfrmCartaCobranca::TfrmCartaCobranca(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmCartaCobranca"_s);
    setWindowTitle(u"Carta de Cobrança"_s);
    createControls();
    layOut();
    connectHandlers();
    Edit1Change();
}

void TfrmCartaCobranca::createControls()
{
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCustomers));
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryCliente, {gridColumn(u"codcli"_s, u"Código"_s, 70),
                                     gridColumn(u"cliente"_s, u"Cliente"_s, 400)});
    EmitirCarta1 = popupItem(DBGrid1, "EmitirCarta1", u"Emitir Carta de Cobrança"_s,
                             [this] { EmitirCarta1Click(); });
}

void TfrmCartaCobranca::layOut()
{
    setClientSize(560, 420);
    auto *hint = label("Panel3", u"Para imprimir a carta de cobrança clique com o botão direito "
                                 "sobre o cliente desejado"_s);
    hint->setAlignment(Qt::AlignCenter);
    hint->setFrameStyle(QFrame::Panel | QFrame::Raised);
    using namespace layout;
    VBox{HBox{u"Digite o nome do cliente desejado:", Edit1, btnSair}}.attachTo(Panel1);
    VBox{DBGrid1, hint}.attachTo(Panel2);
}

void TfrmCartaCobranca::connectHandlers()
{
    onClick(btnSair, [this] { close(); });
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmCartaCobranca::Edit1Change()
{
    qryCliente->Close();
    qryCliente->bind(u"texto"_s, platform::likePrefix(Edit1->text()));
    qryCliente->Open();
}

void TfrmCartaCobranca::EmitirCarta1Click()
{
    if (!qryCliente->Active() || qryCliente->IsEmpty())
        return;
    platform::Query company(this);
    company.setSql(QString::fromLatin1(kCompany));
    company.Open();
    const auto c = [&company](const char *column) {
        return company.FieldByName(QString::fromLatin1(column)).AsString();
    };
    finance::CollectionLetter letter;
    letter.cliente = qryCliente->FieldByName(u"cliente"_s).AsString();
    letter.data = finance::collectionLetterDate(c("cidade"), platform::Clock::today());
    letter.empresa = c("fantasia");
    letter.endereco = c("endereco") + u", "_s + c("numero");
    letter.email = c("email");
    letter.cnpj = c("cnpj");
    letter.bairro = c("bairro");
    letter.cidade = c("cidade");
    letter.cep = c("cep");
    finance::collectionLetter(letter).preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmCartaCobranca)
