#include "shell/transferencia_lmc.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoBomba.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDate>
#include <vector>

namespace kvt::shell {

namespace {

const QString kTituloNaoConcluida = QStringLiteral("Transferência Não Concluida!");

QString lideEmpresa() { return QStringLiteral("A empresa ") + gNomeEmpresa + u'\n'; }

void auditaInicio(const QString& tela, const QDate& desde)
{
    GravaAuditoria(1, tela, 10, QStringLiteral("Empresa:") + QString::number(gEmpresa) + QStringLiteral(" A Partir de:") +
                                    desde.toString(QStringLiteral("dd/MM/yyyy")));
}

// The copy of one set under its own level of the transaction: undone whole when it fails.
template <class Registro>
bool copiaConjunto(Registro& r)
{
    kvt::db::Transacao passo(r.conexao());
    if (!passo.aberta()) return false;
    if (!kvt::db::EmPasso(r.conexao(), [&] { return r.TransfereLmc(gEmpresa, false); })) return false;
    return passo.Confirma();
}

// One of the first three sets: nothing when it has nothing new; true when it was copied.
template <class Registro>
bool transfereConjunto(Registro& r, const QDate& desde, const QString& tela, const QString& semDados,
                       std::vector<AvisoLmc>& avisos)
{
    if (!r.TransfereLmc(gEmpresa, true)) return false;
    auditaInicio(tela, desde);
    if (copiaConjunto(r)) return true;
    avisos.push_back({lideEmpresa() + semDados, kTituloNaoConcluida});
    return false;
}

// The pump movement: the start day deleted and brought again, then the totalizers and the periods.
bool transfereBombas(cMovimentoBomba& mov, const QString& tela, std::vector<AvisoLmc>& avisos)
{
    if (!mov.TransfereLmc(gEmpresa, true)) return false;
    const QDate d = mov.BuscaDataInicialLmc(gEmpresa);
    auditaInicio(tela, d);
    kvt::db::cConexao& con = mov.conexao();
    kvt::db::Transacao passo(con);
    const auto semMovimento = [&] {
        avisos.push_back({lideEmpresa() + QStringLiteral("Não tem movimento de bomba à ser transferida para o L.M.C."),
                          kTituloNaoConcluida});
        return false;
    };
    if (!passo.aberta()) return semMovimento();
    if (!kvt::db::EmPasso(con, [&] { return mov.ExcluirData(gEmpresa, d); }))
        avisos.push_back({QStringLiteral("Não foi possível excluir registros do movimento de bomba."),
                          QStringLiteral("Erro de Verificação")});
    // From d itself: once d is deleted the set's own start date would fall on the day before,
    // whose joined periods no longer match the cash rows by key and would come again.
    if (!kvt::db::EmPasso(con, [&] { return mov.TransfereMovimento(gEmpresa, d, QStringLiteral("Movimento_Bomba")); })) {
        // The deleted day goes back as it was: the set is never left without it.
        passo.Cancela();
        return semMovimento();
    }
    if (!kvt::db::EmPasso(con, [&] { return mov.CalculaEncerrantes(gEmpresa, d, 0); }))
        avisos.push_back({QStringLiteral("Erro ao recalcular encerrantes."), QStringLiteral("Erro de Integridade")});
    QDate dia = mov.BuscaUltimaData(gEmpresa);
    QDate anterior;
    while (dia.isValid()) {
        // A day answered again right after it was joined would never end the loop.
        if (dia == anterior || !kvt::db::EmPasso(con, [&] { return mov.AcumulaPeriodos(gEmpresa, dia); })) {
            avisos.push_back({QStringLiteral("Erro ao acumular períodos!"), QStringLiteral("Erro de Integridade!")});
            break;
        }
        anterior = dia;
        dia = mov.BuscaUltimaData(gEmpresa);
    }
    if (!passo.Confirma()) return semMovimento();
    return true;
}

}  // namespace

bool TransfereLmc(const QString& tela, bool* novos, std::vector<AvisoLmc>* avisos)
{
    GravaAuditoria(1, tela, 23, QStringLiteral("Transferencia Geral Para LMC"));
    cEntradaCombustivel entradas;
    entradas.setTabela(QStringLiteral("Entrada_Combustivel_LMC"));
    cMedicaoCombustivel medicoes;
    medicoes.setTabela(QStringLiteral("MedicaoCombustivelLMC"));
    cMovimentoAfericao afericoes;
    afericoes.setTabela(QStringLiteral("Movimento_Afericao_LMC"));
    cMovimentoBomba bombas;
    bombas.setTabela(QStringLiteral("Movimento_Bomba_LMC"));

    *novos = false;
    kvt::db::Transacao t(*gConexao);
    if (!t.aberta()) return false;
    *novos = transfereConjunto(entradas, entradas.BuscaDataInicialLmc(gEmpresa), tela,
                               QStringLiteral("Não tem entrada de combustível à ser transferida para o L.M.C."), *avisos);
    *novos |= transfereConjunto(medicoes, medicoes.BuscaDataTransferenciaLmc(gEmpresa), tela,
                                QStringLiteral("Não tem medição de combustível à ser transferida para o L.M.C."), *avisos);
    *novos |= transfereConjunto(afericoes, afericoes.BuscaDataInicialLmc(gEmpresa), tela,
                                QStringLiteral("Não tem aferição de combustível à ser transferida para o L.M.C."), *avisos);
    *novos |= transfereBombas(bombas, tela, *avisos);
    return t.Confirma();
}

void TransfereDadosLMC(const QString& tela)
{
    std::vector<AvisoLmc> avisos;
    bool novos = false;
    if (!TransfereLmc(tela, &novos, &avisos)) {
        // Nothing of the copy stays, and the messages of its sets no longer hold.
        ui::MsgBox(lideEmpresa() + QStringLiteral("Não foi possível gravar a transferência para o L.M.C."), ui::vbInformation,
                   kTituloNaoConcluida);
        return;
    }
    for (const AvisoLmc& a : avisos) ui::MsgBox(a.texto, ui::vbInformation, a.titulo);
    if (novos)
        ui::MsgBox(lideEmpresa() + QStringLiteral("Teve dados novos transferidos para o L.M.C."), ui::vbInformation,
                   QStringLiteral("Transferência Concluida!"));
    else
        ui::MsgBox(lideEmpresa() + QStringLiteral("Não tem dados novos à serem transferidos para o L.M.C."), ui::vbInformation,
                   QStringLiteral("Transferência Não Efetuada!"));
}

bool TransfereEntradasLMC(const QString& tela)
{
    GravaAuditoria(1, tela, 23, QStringLiteral("Transferencia Para LMC"));
    cEntradaCombustivel entradas;
    entradas.setTabela(QStringLiteral("Entrada_Combustivel_LMC"));
    bool copiado = false;
    if (entradas.TransfereLmc(gEmpresa, true)) {
        // Written before the copy, so a failed copy still leaves it.
        auditaInicio(tela, entradas.BuscaDataInicialLmc(gEmpresa));
        kvt::db::Transacao t(*gConexao);
        copiado = t.aberta() && copiaConjunto(entradas) && t.Confirma();
    }
    if (copiado)
        ui::MsgBox(lideEmpresa() + QStringLiteral("Está com a entrada de combustível transferida para o L.M.C."), ui::vbInformation,
                   QStringLiteral("Transferência Concluida!"));
    else
        ui::MsgBox(lideEmpresa() + QStringLiteral("Não tem entrada de combustível à ser transferida para o L.M.C."),
                   ui::vbInformation, kTituloNaoConcluida);
    return copiado;
}

}  // namespace kvt::shell
