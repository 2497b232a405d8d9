/*
 * Lists the customers by name and previews a collection letter for the highlighted one from the
 * list's context menu. setup() hands the shared list window its query and columns; the command
 * then takes the customer's name from the list and the sender's details from the company table,
 * read again for each letter, and gives the filled letter to finance::collectionLetter().
 */
#include "finance/financing/tfrmcartacobranca.h"

#include "app/windownames.h"
#include "finance/financing/collectionprints.h"
#include "finance/financing/screenparts.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The '%' arm also lists customers whose name is null, which the like alone would drop.
constexpr auto kCustomers = R"(
select *
from cadcliente
where (:texto = '%' or cliente like :texto)
order by cliente)";
constexpr auto kCompany = "select * from cadempresa order by codempresa limit 1";

CustomerListWindow::Setup setup()
{
    return {"frmCartaCobranca",
            u"Carta de Cobrança"_s,
            QSize(560, 420),
            "qryCliente",
            QString::fromLatin1(kCustomers),
            {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 400)}};
}

} // namespace

TfrmCartaCobranca::TfrmCartaCobranca(QWidget *owner) : CustomerListWindow(owner, setup())
{
    qryCliente = list();
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    EmitirCarta1 = popupItem(DBGrid1, "EmitirCarta1", u"Emitir Carta de Cobrança"_s,
                             [this] { EmitirCarta1Click(); });
    auto *hint = label("Panel3", u"Para imprimir a carta de cobrança clique com o botão direito "
                                 "sobre o cliente desejado"_s);
    hint->setAlignment(Qt::AlignCenter);
    hint->setFrameStyle(QFrame::Panel | QFrame::Raised);
    body()->addWidget(hint);
}

void TfrmCartaCobranca::EmitirCarta1Click()
{
    // Without an open list and a highlighted customer there is no name to address, so the command
    // ends without a message.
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
    // The letter's day, printed as its date: the server's.
    letter.data = finance::collectionLetterDate(c("cidade"), platform::ServerClock::today());
    letter.empresa = c("fantasia");
    // A street "Rua Central" and a number "120" give "Rua Central, 120"; the comma is written even
    // when the number is empty.
    letter.endereco = c("endereco") + u", "_s + c("numero");
    letter.email = c("email");
    letter.cnpj = c("cnpj");
    letter.bairro = c("bairro");
    letter.cidade = c("cidade");
    letter.cep = c("cep");
    finance::collectionLetter(letter).preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmCartaCobranca)
