/*
 * Steps a caller's record through cheque browsing, tells the user when a step finds nothing, and
 * answers the questions the cheque screens ask about configuration and permission. No state is
 * kept here: the position lives in the record passed in, while the company, the user's level and
 * the release window come from the shell's globals.
 */
#include "cheques/navegacao_cheque.h"

#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/registro.h"
#include "shell/kvt_variaveis_globais.h"

#include <QPushButton>

#include "platform/format.h"

#include <QLabel>

namespace kvt::cheques {

QLabel* PainelCheque(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

QString DataCheque(const QDate& d, const QString& vazia) { return d.isValid() ? Format(d, QStringLiteral("dd/mm/yyyy")) : vazia; }

namespace ui = kvt::ui;
using Movimento = kvt::shell::TelaCadastro::Movimento;

// The result says whether the record now stands on a row the screen can show. When a step back or
// forward fails, the focus goes to the opposite button, the one direction that can still lead
// somewhere.
bool MoveCheque(kvt::records::Registro& r, Movimento m, bool abertura, QPushButton* anterior, QPushButton* proximo,
                const MensagensMovimento& mensagens)
{
    const QString verificacao = QStringLiteral("Erro de Verificação!");
    switch (m) {
    case Movimento::Primeiro:
        // The walk keeps to the current company, as every other move of the screens.
        if (!r.LocalizarPrimeiro(gEmpresa)) {
            ui::MsgBox(mensagens.semRegistroPrimeiro, ui::vbInformation, verificacao);
            return false;
        }
        proximo->setFocus();
        return true;
    case Movimento::Anterior:
        if (!r.LocalizarAnterior()) {
            ui::MsgBox(QStringLiteral("Início de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
            proximo->setFocus();
            return false;
        }
        return true;
    case Movimento::Proximo:
        if (!r.LocalizarProximo()) {
            ui::MsgBox(QStringLiteral("Fim de Arquivo."), ui::vbInformation, QStringLiteral("Atenção!"));
            anterior->setFocus();
            return false;
        }
        return true;
    case Movimento::Ultimo:
        if (!r.LocalizarUltimo(gEmpresa)) {
            if (!abertura) ui::MsgBox(mensagens.semRegistroUltimo, ui::vbInformation, verificacao);
            return false;
        }
        if (!abertura) anterior->setFocus();
        return true;
    }
    return false;
}

ConfiguracaoCheque LeConfiguracaoCheque(int empresa)
{
    ConfiguracaoCheque out;
    cConfiguracao c;
    // Without a configuration row the defaults of the struct go back: one shift and no mandatory
    // code.
    if (!c.LocalizarCodigo(empresa)) return out;
    if (c.QuantidadePeriodos > 0) out.periodos = c.QuantidadePeriodos;
    // Positions count from 0, so this is the second character of the option string; a shorter
    // string yields an empty text and leaves the code optional.
    out.codigoObrigatorio = c.OpcoesSistema.mid(1, 1) == u"S";
    return out;
}

bool ChequeAlteravel(int empresa, const QDate& data, const QString& periodo)
{
    // Only level 5 is held to the release window; for it, company, date and shift must all lie
    // inside, both ends included.
    if (gNivelAcessoUsuario != 5) return true;
    const QString p = periodo.trimmed();
    return empresa >= gEmpresaInicial && empresa <= gEmpresaFinal && data >= gDataInicial && data <= gDataFinal &&
           p >= gPeriodoInicial.trimmed() && p <= gPeriodoFinal.trimmed();
}

}  // namespace kvt::cheques
