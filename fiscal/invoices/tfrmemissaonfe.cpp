/*
 * Builds a window whose one header button, "Sair", also answers to the Escape key; pressing it
 * closes the window, and no invoice is read or written here.
 */
#include "fiscal/invoices/tfrmemissaonfe.h"

#include "app/windownames.h"
#include "platform/windowregistry.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmEmissaoNfe::TfrmEmissaoNfe(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Emissão da NF-e"_s);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    LayOutHeaderButtons({btnSair});
    onClick(btnSair, &TfrmEmissaoNfe::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmEmissaoNfe::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmEmissaoNfe)
