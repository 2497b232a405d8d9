/*
 * Opens the shared employee search under the voucher's own window name, caption and prompt, with
 * the last argument false where the searches that show nicknames pass true.
 */
#include "finance/payroll/tfrmpesquisafuncionariovale.h"

#include "app/windownames.h"
#include "finance/payroll/searchsetups.h"

TfrmPesquisaFuncionarioVale::TfrmPesquisaFuncionarioVale(QWidget *owner)
    : SearchDialog(owner, finance::employeeSearch("frmPesquisaFuncionarioVale",
                                                  QStringLiteral("Pesquisar Funcionário"),
                                                  QStringLiteral("Digite o nome de um Funcionário:"),
                                                  false))
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmPesquisaFuncionarioVale)
