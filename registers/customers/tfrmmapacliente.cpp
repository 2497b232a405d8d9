/*
 * Shows the route between two addresses by writing an HTML page to disk and opening it in the
 * browser. prepare() keeps the destination and calls FormCreate(), which reads the company's row,
 * fills both edits and draws the first map through btnAlterarClick(). The button repeats that last
 * step with whatever the edits then hold, so the user can correct an address and search again.
 */
#include "registers/customers/tfrmmapacliente.h"

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "app/windownames.h"
#include "registers/customers/browser.h"
#include "registers/customers/mappage.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lowest codempresa wins when the table holds several companies.
constexpr auto kCompany = "select * from cadempresa order by codempresa limit 1";

// Empty parts keep their separators: "Rua A", "10", "" and "SP" give "Rua A , 10 ,  , SP".
QString address(const QStringList &parts)
{
    return parts.join(QStringLiteral(" , "));
}

} // namespace

QString TfrmMapaCliente::pagePath()
{
    return QDir(platform::programFolder()).filePath(QStringLiteral("Mapa.html"));
}

TfrmMapaCliente::TfrmMapaCliente(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmMapaCliente"));
    setWindowTitle(QStringLiteral("Mapa"));
    // A pattern of the expected order, which stays in an edit when no address is found for it.
    const QString blank = QStringLiteral("Logradouro,Numero,Cidade,Estado");
    edtOrigem = new QLineEdit(blank, Panel1);
    edtOrigem->setObjectName(QStringLiteral("edtOrigem"));
    edtDestino = new QLineEdit(blank, Panel1);
    edtDestino->setObjectName(QStringLiteral("edtDestino"));
    btnAlterar = new QPushButton(Imagens(7), QStringLiteral("Procurar"), Panel1);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnSair = new QPushButton(Imagens(6), QStringLiteral("Sair"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    qryEmpresa = dataset("qryEmpresa", QString::fromLatin1(kCompany));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));

    setClientSize(760, 90);
    auto *header = new QVBoxLayout(Panel1);
    auto *origin = new QHBoxLayout;
    origin->addWidget(new QLabel(QStringLiteral("Origem"), Panel1));
    origin->addWidget(edtOrigem, 1);
    origin->addWidget(btnAlterar);
    auto *destination = new QHBoxLayout;
    destination->addWidget(new QLabel(QStringLiteral("Destino"), Panel1));
    destination->addWidget(edtDestino, 1);
    destination->addWidget(btnSair);
    header->addLayout(origin);
    header->addLayout(destination);
    auto *body = new QVBoxLayout(Panel2);
    body->addWidget(new QLabel(QStringLiteral("O mapa abre no navegador."), Panel2));

    connect(btnAlterar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { btnAlterarClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, &TfrmMapaCliente::btnSairClick);

}

void TfrmMapaCliente::prepare(const RouteDestination &route)
{
    m_destination = route.destino;
    FormCreate();
}

void TfrmMapaCliente::FormCreate()
{
    qryEmpresa->Open();
    const auto company = [this](const char *field) {
        return qryEmpresa->FieldByName(QString::fromLatin1(field)).AsString();
    };
    // An invalid variant means no destination was handed over, so the pattern text stays.
    if (m_destination.isValid())
        edtDestino->setText(m_destination.toString());
    // With no company row the origin keeps the pattern, and the search below still runs.
    if (!qryEmpresa->IsEmpty())
        edtOrigem->setText(address({company("endereco"), company("numero"), company("cidade"),
                                    company("uf")}));
    btnAlterarClick();
}

void TfrmMapaCliente::btnAlterarClick()
{
    const QString page = mapPage(edtOrigem->text(), edtDestino->text(),
                                 platform::setting(QStringLiteral("Mapa/ChaveServico")));
    // The browser reads the page from disk, so it must be written first; after a failed write
    // nothing opens, or an earlier page could show the wrong route.
    if (!writeMapPage(pagePath(), page)) {
        platform::ShowMessage(QStringLiteral("Não foi possível gravar o arquivo ") + pagePath(), this);
        return;
    }
    openInBrowser(QUrl::fromLocalFile(pagePath()), this);
}

void TfrmMapaCliente::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmMapaCliente)
