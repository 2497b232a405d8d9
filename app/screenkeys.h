#pragma once

class QKeyEvent;
class QPushButton;

// The keys of the sales order, quote and service order screens, which take the place of
// the base window's tools: F1 new, F3 save and then search, F6 cancel, Esc
// leave; F2, F7 and F9 do nothing there, and neither does F5, whatever the
// caption "Salvar [F5]" says. A button that is disabled is not pressed. The
// key is taken (accepted) when it is one of these. Each button pressed finishes
// the field being typed first (finishFieldFor).
struct ScreenButtons
{
    QPushButton *novo = nullptr;
    QPushButton *salvar = nullptr;
    QPushButton *pesquisar = nullptr;
    QPushButton *cancelar = nullptr;
    QPushButton *sair = nullptr;
};
void pressScreenKey(QKeyEvent *event, const ScreenButtons &buttons);
