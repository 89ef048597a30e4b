// The coupon discount repair of the coupon sales report screen.

#include "fiscal_reports/lst_venda_cupom.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_variaveis_globais.h"

#include <QStringList>

namespace kvt::fiscal_reports {

namespace {

// A coupon as the repair adds it up: the lines of its company, printer, number and date (two
// printers hand out the same numbers).
struct CupomRecalculo {
    QDate data;
    int numero = 0;
    int ecf = 0;
    kvt::Currency bruto, desconto, recebido;
};

}  // namespace

void ZzLoopRecalculaDescontoCupom(const QDate& inicial, const QDate& final, const QString& periodoInicial,
                                  const QString& periodoFinal)
{
    const QString erro = QStringLiteral(" - ZzLoopRecalculaDescontoCupom: Erro ao processar recalculo de desconto de cupom fiscal");
    if (!inicial.isValid() || !final.isValid()) {
        kvt::ui::MsgBox(erro);
        return;
    }
    // Every line (cancelled ones too) of the coupons that have a live line in the range, in one
    // read.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT m.Data, m.[Numero do Cupom], m.[Valor Total],
 m.[Valor Recebido], m.[Valor do Desconto], m.Ordem, m.[Codigo da Ecf] FROM Movimento_Cupom_Fiscal m
 WHERE m.Empresa = ? AND EXISTS (SELECT 1 FROM Movimento_Cupom_Fiscal c WHERE c.Empresa = m.Empresa AND c.Data = m.Data
 AND c.[Codigo da Ecf] = m.[Codigo da Ecf] AND c.[Numero do Cupom] = m.[Numero do Cupom] AND c.Data BETWEEN ? AND ?
 AND c.Periodo BETWEEN ? AND ? AND c.[Cupom Cancelado] = 0 AND c.[Item Cancelado] = 0)
 ORDER BY m.Data, m.[Numero do Cupom], m.[Codigo da Ecf], m.Ordem)"),
                                            {gEmpresa, inicial, final, periodoInicial, periodoFinal});
    if (rs.failed()) {
        kvt::ui::MsgBox(erro);
        return;
    }
    if (rs.count() == 0) return;
    std::vector<CupomRecalculo> cupons;
    for (int i = 0; i < rs.count(); ++i) {
        const QDate data = rs.at(i, 0).toDate();
        const int numero = rs.at(i, 1).toInt();
        const int ecf = rs.at(i, 6).toInt();
        if (cupons.empty() || cupons.back().data != data || cupons.back().numero != numero || cupons.back().ecf != ecf)
            cupons.push_back({data, numero, ecf, {}, {}, {}});
        CupomRecalculo& c = cupons.back();
        c.bruto += rs.at(i, 2).toCurrency();
        c.recebido = rs.at(i, 3).toCurrency();
        c.desconto += rs.at(i, 4).toCurrency();
    }

    // One transaction: a line that cannot be saved is told and the others still are.
    QStringList recusados;
    bool falhou = false;
    {
        kvt::db::Transacao t(*gConexao);
        falhou = !t.aberta();
        for (const CupomRecalculo& c : cupons) {
            if (falhou) break;
            if (c.recebido != c.bruto || c.bruto == c.recebido + c.desconto) continue;
            cMovimentoCupomFiscal linha;
            if (!linha.LocalizarCodigoParaAtualizar(gEmpresa, c.ecf, c.numero, c.data, 1)) continue;
            linha.ValorDesconto = kvt::Currency();
            if (!kvt::db::EmPasso(*gConexao, [&] { return linha.Alterar(gEmpresa, c.ecf, c.numero, c.data, 1); }))
                recusados << QStringLiteral("erro ao alterar o cupom=") + QString::number(c.numero) +
                                 QStringLiteral(" - Data = ") + kvt::shell::DataTexto(c.data);
        }
        if (!falhou) falhou = !t.Confirma();
    }
    for (const QString& r : recusados) kvt::ui::MsgBox(r);
    kvt::ui::MsgBox(falhou ? erro : QStringLiteral("Processamento concluído"));
}

}  // namespace kvt::fiscal_reports
