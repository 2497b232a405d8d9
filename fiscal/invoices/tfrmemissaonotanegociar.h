#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// The entry note of goods coming back from a "nota a negociar": its carrier
// (the supplier's own data until typed otherwise), the freight payer and an
// observation are completed here and it is printed on the pre-printed form.
class TfrmEmissaoNotaNegociar : public TfrmModelo, public platform::Takes<EntryNote>
{
    Q_OBJECT

public:
    explicit TfrmEmissaoNotaNegociar(QWidget *owner = nullptr);
    void prepare(const EntryNote &note) override;

    static const QString kImprimir;

    platform::Query *qryNota = nullptr;
    platform::Query *qryItens = nullptr;

    QLabel *lblNota = nullptr, *lblEmissao = nullptr, *lblBaseICMS = nullptr, *lblPerICMS = nullptr,
           *lblVlICMS = nullptr, *lblVlItens = nullptr, *lblVlDesp = nullptr, *lblVlNota = nullptr,
           *lblCFOP = nullptr, *lblFornecedor = nullptr, *lblEndereco = nullptr, *lblCidade = nullptr,
           *lblBairro = nullptr, *lblCNPJ = nullptr, *lblIE = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QLineEdit *edtTransportadora = nullptr, *edtEndereco = nullptr, *edtCidade = nullptr, *edtUF = nullptr,
              *edtIE = nullptr, *edtCNPJ = nullptr, *edtCPF = nullptr, *edtPlaca = nullptr,
              *edtUFVeiculo = nullptr, *edtObs = nullptr;
    platform::RadioGroup *rgModalidadeFrete = nullptr; // "Emitente" 0, "Destinatário" 1
    QPlainTextEdit *mmoObservacao = nullptr;
    QCheckBox *chkUsarObs = nullptr;
    QPushButton *btnImprimir = nullptr, *btnSair = nullptr;

    // The company's address line printed under "Obs.: Novo endereço:".
    QString companyAddress() const;

    void btnImprimirClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void readNote();
    void showNote();
    // The carrier's boxes, each with the column of the note it shows and writes.
    QList<std::pair<QLineEdit *, QString>> carrierBoxes() const;
    bool saveCarrier();

    qint64 m_key = 0;
};
