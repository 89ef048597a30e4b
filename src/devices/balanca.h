#pragma once
// The scale library (PcScale.dll) of the manual sale screen over a simulated scale: a reading is
// started on a channel, its items are read (0 the status: 1 stable, 2 in motion; 1 the weight in
// grams; 8 the decimals of the weight shown) and the reading is finished. The weight and the
// answers are set by the test or the demo; a scale that is not connected refuses to start.

#include <QString>

namespace kvt::devices::balanca {

// The library's calls. InicializaLeitura answers true when the reading started; FinalizaLeitura
// answers 0 when the scale did not finish the reading.
bool InicializaLeitura(int canal);
int ObtemInformacao(int canal, int item);
int FinalizaLeitura(int canal);
// The library's own error box for the last failed call (shown through the ui layer).
void ExibeMsgErro(long janela);
QString UltimoErro();

// The simulated scale.
struct EstadoBalanca {
    bool conectada = true;
    int status = 1;          // item 0
    int pesoGramas = 0;      // item 1
    int casasDecimais = 3;   // item 8
    bool falhaAoFinalizar = false;
};
void defineBalanca(const EstadoBalanca& e);
EstadoBalanca balanca();
// Whether a reading was started and not yet finished.
bool leituraAberta();

}  // namespace kvt::devices::balanca
