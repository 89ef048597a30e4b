/*
 * Plays the scale from one state shared by the whole process: defineBalanca replaces it and drops
 * an open reading, InicializaLeitura opens a reading, ObtemInformacao gives its items and
 * FinalizaLeitura closes it. A refused start or finish leaves its text for ExibeMsgErro and
 * UltimoErro.
 */
#include "devices/balanca.h"

#include "platform/ui.h"

namespace kvt::devices::balanca {

namespace {
EstadoBalanca gEstado;
bool gLendo = false;
QString gErro;
}  // namespace

bool InicializaLeitura(int canal)
{
    if (canal != 0 || !gEstado.conectada) {
        gErro = QStringLiteral("Balança não responde no canal %1.").arg(canal);
        return false;
    }
    gErro.clear();
    gLendo = true;
    return true;
}

int ObtemInformacao(int canal, int item)
{
    // Zero also stands for "no open reading", so it cannot be told from an empty scale.
    if (canal != 0 || !gLendo) return 0;
    switch (item) {
    case 0: return gEstado.status;
    case 1: return gEstado.pesoGramas;
    case 8: return gEstado.casasDecimais;
    default: return 0;
    }
}

int FinalizaLeitura(int canal)
{
    const bool lendo = gLendo && canal == 0;
    // Closed even when the finish then fails, so another attempt has to start again.
    gLendo = false;
    if (!lendo || gEstado.falhaAoFinalizar) {
        gErro = QStringLiteral("Leitura da balança não finalizada.");
        return 0;
    }
    return 1;
}

void ExibeMsgErro(long)
{
    kvt::ui::MsgBox(gErro.isEmpty() ? QStringLiteral("Erro de comunicação com a balança.") : gErro,
                    kvt::ui::vbCritical, QStringLiteral("PcScale"));
}

QString UltimoErro() { return gErro; }

void defineBalanca(const EstadoBalanca& e)
{
    gEstado = e;
    gLendo = false;
    gErro.clear();
}

EstadoBalanca balanca() { return gEstado; }
bool leituraAberta() { return gLendo; }

}  // namespace kvt::devices::balanca
