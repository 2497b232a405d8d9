#pragma once

#include "app/searchdialog.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The customer an NF-e is made for ("Procura de Pedido"): a customer picked
// here must be enabled for invoices and have the address an NF-e needs; a
// missing part of it is completed on the spot, in the customer's panel, and
// the customer picked again. A customer that passes opens the list of their
// counted orders (TfrmProcura).
class TfrmProcuraPedido : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcuraPedido(QWidget *owner = nullptr);

    static const QString kNaoHabilitado;

    QLabel *lblFiltros = nullptr;
    QComboBox *cbFiltros = nullptr;

    // The customer's panel, "CADASTRO DE CLIENTE", hidden until a check fails.
    platform::Query *qryCadastro = nullptr;
    QFrame *pnlCadastro = nullptr;
    QPushButton *btnFechar = nullptr; // "X": saves and closes the panel
    QPushButton *btnCancelarCadastro = nullptr; // "Cancelar": gives up what was typed and closes it
    QLineEdit *edtCliente = nullptr, *edtEndereco = nullptr, *edtBairro = nullptr,
              *edtCidade = nullptr, *edtUF = nullptr, *edtNumero = nullptr,
              *edtCodMunicipio = nullptr, *edtCEP = nullptr, *edtFone = nullptr, *edtCPF = nullptr,
              *edtCNPJ = nullptr, *edtIE = nullptr;

    void search() override;
    void pick() override;
    void cbFiltrosChange();
    // Whether the customer's address is complete enough for an NF-e; when it
    // is not, tells what is missing and opens the panel on that field.
    bool VerificaEnderecoNFe(qint64 codcli);
    void btnFecharClick();
    void btnCancelarCadastroClick();
    // Enter in "Cód. Município": the municipality search fills the city, the
    // state, the country and the code.
    void edtCodMunicipioEnter();

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void createPanel();
    void centrePanel();
    void openPanel(qint64 codcli, QLineEdit *field);
    bool writeMunicipality(const QVariant &id);
};
