#include "fiscal/kvt_ecf_compartilhada.h"

#include "devices/sim_text.h"
#include "fiscal/kvt_log_ecf.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <sys/stat.h>

QString gArquivoPedidoEcf;
QString gArquivoRetornoEcf;
qint16 gValorRetornoEcf = 0;
QString gParametroRetornoEcf;

namespace {

std::function<void()> gEsperaRetorno;
QString gComandoPedido;   // the command of the request being answered
QString gOrigemPedido;    // the workstation that asked it

QString hora() { return kvt::clock::time().toString("hh:mm:ss"); }

struct ComandoEcf { const char* nome; const char* rotina; };
const ComandoEcf kComandos[] = {
    {"Abre Porta Serial", "EcfAbrePorta"},
    {"Verifica Impressora Ligada", "EcfVerificaImpressoraLigada"},
    {"Flags Fiscais", "EcfFlagsFiscais"},
    {"Dados Ultima Reducao", "EcfDadosUltimaReducao"},
    {"Nomeia Departamento", "EcfNomeiaDepartamento"},
    {"Retorno Impressora", "EcfRetornoImpressora"},
    {"Inicia Fechamento Cupom", "EcfIniciaFechamentoCupom"},
    {"Numero do Cupom", "EcfNumeroCupom"},
    {"Data e Hora", "EcfDataHora"},
    {"Abre Cupom", "EcfAbreCupom"},
    {"Vende Item Departamento", "EcfVendeItemDepartamento"},
    {"Efetua Forma Pagamento Descricao Forma", "EcfEfetuaFormaPagamentoDescricaoForma"},
    {"Termina Fechamento Cupom", "EcfTerminaFechamentoCupom"},
    {"Abre Comprovante Nao Fiscal Vinculado", "EcfAbreComprovanteNaoFiscalVinculado"},
    {"Usa Comprovante Nao Fiscal Vinculado", "EcfUsaComprovanteNaoFiscalVinculado"},
    {"Fecha Comprovante Nao Fiscal Vinculado", "EcfFechaComprovanteNaoFiscalVinculado"},
};

}  // namespace

void DefineEsperaRetornoEcf(std::function<void()> aCadaVolta) { gEsperaRetorno = std::move(aCadaVolta); }

bool DeletaArquivo(const QString& arquivo)
{
    try {
        const QString local = kvt::paths::toLocal(arquivo);
        if (!QFileInfo::exists(local)) {
            fiscal::CriaLogCupom(hora() + " - O arquivo " + arquivo + " não existe!" + " - Rotina: DeletaArquivo");
            return false;
        }
        QFile f(local);
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        if (!f.remove()) {
            fiscal::CriaLogCupom(hora() + " - Erro ao excluir o arquivo " + arquivo + " - Error:" + f.errorString()
                                 + " - Rotina: DeletaArquivo");
            return false;
        }
        fiscal::CriaLogCupom(hora() + " - O arquivo " + arquivo + " foi deletado com sucesso!" + " - Rotina: DeletaArquivo");
        return true;
    } catch (const std::exception& e) {
        fiscal::CriaLogCupom(hora() + " - Erro ao excluir o arquivo " + arquivo + " - Error:" + QString::fromLocal8Bit(e.what())
                             + " - Rotina: DeletaArquivo");
        return false;
    }
}

bool CriaArquivoPedidoEcf(const QString& unidade, const QString& origem, const QString& nomeEcf,
                          const QString& comando, const QString& parametro)
{
    const QString seis = kvt::clock::time().toString("hhmmss");
    const QString temporario = unidade + ":\\Pedido" + seis + ".TMP";
    try {
        gArquivoPedidoEcf = temporario.left(16) + "ECF";
        gArquivoRetornoEcf = "C:\\Retorno" + seis + ".ECF";
        gComandoPedido = comando;
        gOrigemPedido = origem.trimmed();
        // A reply of that name left from an earlier request (another day, or one that came too late)
        // must not be taken for the answer to this one.
        if (QFileInfo::exists(kvt::paths::toLocal(gArquivoRetornoEcf))) DeletaArquivo(gArquivoRetornoEcf);
        // One key a line: a line end inside a value would add keys of its own to the request.
        const auto linha = [](QString v) { return v.replace(u'\r', u' ').replace(u'\n', u' '); };
        QString texto = "[PEDIDO ECF]\r\nNome ECF=" + linha(nomeEcf) + "\r\nOrigem=" + linha(origem) +
                        "\r\nComando=" + linha(comando) + "\r\n";
        if (!parametro.isEmpty()) texto += "Parametro=" + linha(parametro) + "\r\n";
        const QString localTmp = kvt::paths::toLocal(temporario);
        // Written through a fresh file of the folder, never through a link left at the name.
        kvt::files::WriteOptions opcoes;
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        opcoes.mode = 0666 & ~mascara;   // the printer's computer reads it through the shared drive
        if (localTmp.isEmpty() || !kvt::files::writeWhole(localTmp, kvt::codec::toWindows1252(texto), opcoes)) {
            fiscal::CriaLogCupom(hora() + " - Erro ao gerar arquivo " + temporario + " - Rotina: CriaArquivoPedidoEcf");
            return false;
        }
        if (!QFileInfo::exists(localTmp)) return false;
        const QString localFinal = kvt::paths::toLocal(gArquivoPedidoEcf);
        // Another workstation's request of the same second, not yet taken by the printer's computer,
        // is waited for, never replaced: replacing it would lose that workstation's command.
        const QDateTime inicio = kvt::clock::now();
        while (QFileInfo::exists(localFinal) && inicio.secsTo(kvt::clock::now()) < 10)
            if (gEsperaRetorno) gEsperaRetorno();
        if (QFileInfo::exists(localFinal) || !QFile::rename(localTmp, localFinal)) {
            QFile::remove(localTmp);
            fiscal::CriaLogCupom(hora() + " - Erro ao gerar arquivo " + temporario + " - Rotina: CriaArquivoPedidoEcf");
            return false;
        }
        return true;
    } catch (const std::exception&) {
        QFile::remove(kvt::paths::toLocal(temporario));
        fiscal::CriaLogCupom(hora() + " - Erro ao gerar arquivo " + temporario + " - Rotina: CriaArquivoPedidoEcf");
        return false;
    }
}

bool LeArquivoRetornoEcf()
{
    gValorRetornoEcf = 0;
    try {
        const QDateTime inicio = kvt::clock::now();
        const QString local = kvt::paths::toLocal(gArquivoRetornoEcf);
        bool origemAlheiaRegistrada = false;
        for (;;) {
            if (QFileInfo::exists(local)) {
                const QString retorno = kvt::devices::simtext::iniValue(local, "RETORNO ECF", "Retorno");
                const QString comando = kvt::devices::simtext::iniValue(local, "RETORNO ECF", "Comando");
                const QString origem = kvt::devices::simtext::iniValue(local, "RETORNO ECF", "Origem").trimmed();
                // A reply still being written has no command yet; one of another command answers
                // another request and is removed; one addressed to another workstation is not ours
                // and is never taken (ours, when it comes, replaces it).
                if (!comando.isEmpty() && !origem.isEmpty() && origem.compare(gOrigemPedido, Qt::CaseInsensitive) != 0) {
                    if (!origemAlheiaRegistrada) {
                        fiscal::CriaLogCupom(hora() + " - Arquivo " + gArquivoRetornoEcf + " - Origem:" + origem
                                             + " não é desta estação (" + gOrigemPedido + ") - Rotina: LeArquivoRetornoEcf");
                        origemAlheiaRegistrada = true;
                    }
                } else if (!comando.isEmpty() && comando != gComandoPedido) {
                    fiscal::CriaLogCupom(hora() + " - Arquivo " + gArquivoRetornoEcf + " - Comando:" + comando
                                         + ", Retorno:" + retorno + " - Rotina: LeArquivoRetornoEcf");
                    DeletaArquivo(gArquivoRetornoEcf);
                } else if (!comando.isEmpty()) {
                    gParametroRetornoEcf = kvt::devices::simtext::iniValue(local, "RETORNO ECF", "Parametro");
                    fiscal::CriaLogCupom(hora() + " - Arquivo " + gArquivoRetornoEcf + " - Comando:" + comando
                                         + ", Retorno:" + retorno + " - Rotina: LeArquivoRetornoEcf");
                    const bool sucesso = comando == "Flags Fiscais" || retorno == "1";
                    if (sucesso) gValorRetornoEcf = qint16(retorno.trimmed().toInt());
                    DeletaArquivo(gArquivoRetornoEcf);
                    return sucesso;
                }
            }
            if (inicio.secsTo(kvt::clock::now()) >= 10) break;
            if (gEsperaRetorno) gEsperaRetorno();
        }
        fiscal::CriaLogCupom(hora() + " - Não foi possível encontrar o arquivo " + gArquivoRetornoEcf
                             + " - Rotina: LeArquivoRetornoEcf");
        if (QFileInfo::exists(local)) DeletaArquivo(gArquivoRetornoEcf);
        return false;
    } catch (const std::exception&) {
        fiscal::CriaLogCupom(hora() + " - Erro ao analizar conteúdo do arquivo " + gArquivoRetornoEcf
                             + " - Rotina: LeArquivoRetornoEcf");
        return false;
    }
}

QString PedidoCompartilhamentoECF(const QString& unidade, const QString& origem, const QString& nomeEcf,
                                  const QString& comando, const QString& parametro)
{
    try {
        const char* rotina = nullptr;
        for (const auto& c : kComandos)
            if (comando == QString::fromLatin1(c.nome)) rotina = c.rotina;
        if (!rotina) {
            kvt::ui::MsgBox("O comando=" + comando + ", não foi processado!", kvt::ui::vbInformation,
                            "Comando não interpretado!");
            return {};
        }
        QString p = parametro;
        if (comando == "Flags Fiscais") p = QString::number(parametro.trimmed().toInt());
        // The command's own routine: the request, its reply, and the answer it gives.
        QString resposta = QStringLiteral("0");
        try {
            CriaArquivoPedidoEcf(unidade, origem, nomeEcf, comando, p);
            if (LeArquivoRetornoEcf()) resposta = QString::number(gValorRetornoEcf);
        } catch (const std::exception&) {
            fiscal::CriaLogCupom(hora() + " - Erro de integridade! - Rotina: " + QString::fromLatin1(rotina));
            resposta = QStringLiteral("0");
        }
        fiscal::CriaLogCupom(hora() + " - pComando:" + comando + " - PedidoCompartilhamentoECF:" + resposta
                             + " - Rotina: PedidoCompartilhamentoECF");
        fiscal::CriaLogCupom(" ");
        if (QFileInfo::exists(kvt::paths::toLocal(gArquivoPedidoEcf))) DeletaArquivo(gArquivoPedidoEcf);
        return resposta;
    } catch (const std::exception& e) {
        fiscal::CriaLogCupom(hora() + " - Erro:" + QString::fromLocal8Bit(e.what())
                             + " - Rotina: PedidoCompartilhamentoECF");
        return QStringLiteral("0");
    }
}
