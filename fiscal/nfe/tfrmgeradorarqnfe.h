#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/rowasread.h"

#include <QStringList>

#include <functional>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// Where the fiscal clerk prepares outgoing invoices for the NF-e issuer
// program: the invoices of the NF-e series, their carrier, volumes,
// observations, purpose and global discount, the workstation's list of the
// invoices to send (each given its access key as it enters), and the issuer
// program started from the path in the settings.
class TfrmGeradorArqNFe : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmGeradorArqNFe(QWidget *owner = nullptr);

    // Starts the issuer program (no shell, arguments as a list); tests put
    // their own function in its place. False when it could not start.
    static std::function<bool(const QString &program, const QStringList &arguments)> &issuerStarter();

    platform::Query *qryListagem = nullptr;
    platform::Query *qryNotas = nullptr;
    platform::Query *qryNota = nullptr; // the invoice whose carrier is edited

    QPushButton *btnAlterar = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr, *btnExcluir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DateEdit *edtDtInicial = nullptr;
    platform::DateEdit *edtDtFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    platform::RadioGroup *rgTipos = nullptr;
    platform::RadioGroup *rgEspecie = nullptr;
    platform::RadioGroup *rgFinalidade = nullptr; // hidden: the purpose written in the file
    platform::DBGrid *grdListagem = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *AlterarDadosTransportadora1 = nullptr;
    QAction *Normal1 = nullptr, *Complemento1 = nullptr, *Ajuste1 = nullptr;
    QAction *DescontoGlobal1 = nullptr;

    QGroupBox *pnlTransportador = nullptr;
    QLineEdit *edtTransportador = nullptr, *edtIETransportador = nullptr, *edtEndereco = nullptr,
              *edtUF = nullptr, *edtCidade = nullptr, *edtCPF = nullptr, *edtCNPJ = nullptr, *edtPlaca = nullptr,
              *edtUFVeiculo = nullptr, *edtQtVolumes = nullptr, *edtPesoLiq = nullptr, *edtPesoBruto = nullptr,
              *edtEspecie = nullptr;
    platform::RadioGroup *rgModFrete = nullptr;
    QPushButton *btnFechar = nullptr, *btnObsFiscal = nullptr, *btnObsComplementar = nullptr;
    // Gives up what was typed on the panel and shows the row as it now is
    // (the way out of a save refused for another workstation's change).
    QPushButton *btnCancelarTransportador = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *UsardadosdoCliente1 = nullptr;
    QAction *UsarMotoristasCadastrados1 = nullptr;
    QGroupBox *pnlObsFiscal = nullptr, *pnlObsComplementar = nullptr;
    QPlainTextEdit *mmoObs = nullptr, *mmoObsComplementar = nullptr;
    QPushButton *btnFecharObsFiscal = nullptr, *btnFecharObsComplementar = nullptr;

    QPushButton *btnNovo = nullptr; // "Gerar Arquivo", on the work list's tab
    QPushButton *btnGerarNota = nullptr;
    platform::DBGrid *grdNotas = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ExcluirNota1 = nullptr, *GerarXML1 = nullptr, *EnviarEmail1 = nullptr;

    void AbreListagem();
    void AbreNotas();
    void AdicionaNota();           // double click / Enter: the selected invoice onto the list
    void btnNovoClick();           // writes the TXT file
    void btnGerarNotaClick();      // starts the issuer program
    void AlterarDadosTransportadora1Click();
    void btnFecharClick();
    void btnCancelarTransportadorClick();
    void edtCPFExit();
    void UsardadosdoCliente1Click();
    void UsarMotoristasCadastrados1Click();
    void MotoristaEscolhido(qint64 codfunc); // the pick of the drivers' list
    void FinalidadeClick(QChar purpose);
    void DescontoGlobal1Click();
    void ExcluirNota1Click();
    void GerarXML1Click();
    void btnSairClick();

private:
    // The carrier panel's row saved after its checks (one sent meanwhile is
    // given up, with its message); false when a check refused it.
    bool saveCarrier();
    bool leftWhenLost();
    void createControls();
    void createCarrierPanel();
    void layOut();
    void connectHandlers();
    QString station() const { return m_station; }
    qint64 selectedInvoice() const;
    bool listedRowSent() const;
    void refreshListingAt(qint64 numtranssaida);
    platform::sql::RowAsRead listedAsRead() const;
    void refusedAsChanged(qint64 numtranssaida, const platform::sql::RowChanged &changed);
    void setCarrierEditable(bool on);

    QString m_station;
};
