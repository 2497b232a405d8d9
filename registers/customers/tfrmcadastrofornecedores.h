/*
 * Declares the supplier register, built on RegisterWindow and hooked into it through the
 * overridden button handlers, mode hooks and save check. The title click and the three exit
 * handlers are steps of this class alone, so the base cannot reach them by virtual call. The
 * create, declare and connect steps are private, and m_listFiltered is the one piece of state kept
 * besides the controls and queries.
 */
#pragma once

#include "app/registerwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// The supplier register, with the supplier's open and paid payable titles.
class TfrmCadastroFornecedores : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroFornecedores(QWidget *owner = nullptr);

    // Each control and query pointer starts null, so nothing may dereference one before the step
    // that creates it has run.
    QLabel *lblCodigo = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtCpf = nullptr;
    QLineEdit *edtIe = nullptr;
    QLineEdit *edtIeSt = nullptr;
    QLineEdit *edtInscMunicipal = nullptr;
    QLineEdit *edtSuframa = nullptr;
    QLineEdit *edtCei = nullptr;
    QLineEdit *edtNit = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtUf = nullptr;
    QLineEdit *edtCep = nullptr;
    QLineEdit *edtCodMunicipio = nullptr;
    QLineEdit *edtCodPais = nullptr;
    QLineEdit *edtCaixaPostal = nullptr;
    QLineEdit *edtCepCaixaPostal = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtTel2 = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtContato = nullptr;
    QLineEdit *edtTelContato = nullptr;
    QLineEdit *edtPrazoEntrega = nullptr;
    QGroupBox *rgAtivo = nullptr;
    QLineEdit *edtCodFortes = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLabel *lblQuantidade = nullptr;
    QWidget *tsLancamentos = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *tsAberto = nullptr;
    QWidget *tsQuitado = nullptr;
    platform::DBGrid *dbgAberto = nullptr;
    platform::DBGrid *dbgQuitado = nullptr;

    // Open and paid titles have a query each, so both sets can be held at once.
    platform::Query *qryAberto = nullptr;
    platform::Query *qryQuitado = nullptr;

    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void listSearch() override;
    void DBGrid1TitleClick();
    void edtFornecedorExit();
    void edtCnpjExit();
    void edtCpfExit();

protected:
    void FormCreate() override;
    // Being const, this can read m_listFiltered to choose the buttons but cannot change it; the
    // flag has to be set or cleared in the non-const handlers.
    ButtonStates buttonStates(Mode mode) const override;
    void setFieldsEnabled(bool enabled) override;
    void newRowDefaults() override;
    bool validateBeforeSave() override;
    void rowPicked() override;

private:
    void createListCount();
    void declareMainFields();
    void createTitlesTab();
    void connectHandlers();
    void loadTitles();
    // Back to browsing after Salvar, Cancelar or Excluir.
    void browse();
    // The listing was filtered since the window last went back to browsing:
    // Editar and Cancelar stay offered.
    bool m_listFiltered = false;
};
