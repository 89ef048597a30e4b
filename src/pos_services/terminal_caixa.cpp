/*
 * Drives the scrolling status line, checks an operator's password and finds the till's ECF row by
 * network address. The scroll position is the only state kept between calls; the other functions
 * work on what the caller passes in. LocalizaEcfTerminal just reports whether a row was found, and
 * ending the program is left to a separate call of EncerraSemEcf.
 */
#include "pos_services/terminal_caixa.h"

#include "platform/ui.h"
#include "records/cEcf.h"
#include "records/cFuncionario.h"
#include "shell/kvt_rede.h"
#include "shell/kvt_senha.h"
#include "shell/menu_personalizado.h"

namespace kvt::pos_services {

QString TextoStatus(const QString& instrucao) { return QString(165, QLatin1Char(' ')) + instrucao; }

QString RolagemStatus::passo()
{
    const int k = contador_;
    const int l = texto_.size();
    contador_ = k + 1;
    if (k == 0) return texto_;
    // With a text of 170 characters, positions 1 to 169 show a shrinking tail; position 170
    // answers null and resets the counter, so the next tick shows the whole text again.
    if (k >= l) {
        contador_ = 0;
        return QString();
    }
    return QStringLiteral(" ") + texto_.mid(k - recuo_, l - k);
}

bool ConfereSenhaOperador(cFuncionario& funcionario, const QString& digitada)
{
    bool formaAntiga = false;
    const QString armazenada = funcionario.SenhaPonto;
    if (armazenada.isEmpty() || !SenhaConfere(digitada, armazenada, &formaAntiga)) return false;
    if (formaAntiga) {
        // On the employee as stored: what another workstation changed since he was found stays.
        const QString hash = CodificaSenha(digitada);
        // An empty hash is not written, because an empty SenhaPonto would refuse every later
        // login.
        if (!hash.isEmpty()) RegravaSenha(funcionario, &cFuncionario::SenhaPonto, armazenada, hash);
    }
    return true;
}

bool LocalizaEcfTerminal(int empresa, const QString& ipForcado, cEcf& ecf, QString* ip)
{
    const bool forcado = ipForcado.size() > 1;
    QString endereco = forcado ? ipForcado : BuscaEnderecoIP();
    bool achou = ecf.LocalizarIP(empresa, endereco);
    if (!achou && !forcado) {
        endereco = QStringLiteral("127.0.0.1");
        achou = ecf.LocalizarIP(empresa, endereco);
    }
    if (ip) *ip = endereco;
    return achou;
}

void EncerraSemEcf(const QString& detalhe)
{
    QString texto = QStringLiteral("Não tem ECF configurada para o IP deste computador!");
    if (!detalhe.isEmpty()) texto += QStringLiteral("\r\n") + detalhe;
    kvt::ui::MsgBox(texto, kvt::ui::vbCritical, QStringLiteral("Tabela: ECF"));
    kvt::shell::EncerraPrograma();
}

}  // namespace kvt::pos_services
