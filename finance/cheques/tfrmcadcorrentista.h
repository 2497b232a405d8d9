#pragma once

#include "app/handoffs.h"
#include "app/registerwindow.h"
#include "platform/windowregistry.h"

class QAction;
class QLabel;
class QLineEdit;

// The register of account holders: who signed a received cheque, a customer
// or a third party, known by name, CPF or CNPJ. Holders are not deleted.
class TfrmCadCorrentista : public RegisterWindow, public platform::Takes<NewHolder>
{
    Q_OBJECT

public:
    explicit TfrmCadCorrentista(QWidget *owner = nullptr);

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtCorrentista = nullptr;
    QLineEdit *edtCpf = nullptr;
    QLineEdit *edtRg = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtUf = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtTel2 = nullptr;
    QLineEdit *edtTel3 = nullptr;
    QAction *ImportardoCadastrodeClientes1 = nullptr;

    void btnCancelarClick() override;
    void edtCpfExit();
    void edtCnpjExit();
    void ImportardoCadastrodeClientes1Click();
    // The customer picked in the customer search copied into the holder being
    // typed; false, with the reason told, when a holder has its CPF or CNPJ.
    bool importCustomer(const QVariant &codcli);
    // Opened from the cheque data: a new holder with the document typed there.
    void prepare(const NewHolder &holder) override;

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    void newRowDefaults() override;
    bool validateBeforeSave() override;

private:
    enum class Document { Cpf, Cnpj };
    void documentExit(Document document);
    // Tells and remembers whether another holder has the document typed.
    bool checkTaken(Document document);
    // Another holder with this document (any, for a new holder).
    bool takenByAnother(Document document, const QString &text);

    bool m_cpfTaken = false;
    bool m_cnpjTaken = false;
};
