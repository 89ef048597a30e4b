#include "pos/itens_fechamento.h"

#include "devices/bematech.h"
#include "platform/format.h"
#include "pos/motor_venda.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cProduto.h"
#include "records/cTicketCarDePara.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::pos {

namespace {

const QString kSeparador = QStringLiteral("|@|");

// A quantity, amount or price as the network reads it: rounded to its places (as the fixed-width
// text of the form "000000.00" would show it) and written as a whole number of those units.
QString inteiroDe(Currency valor, int casas)
{
    const Currency escala = casas == 2 ? Currency(100) : Currency(1000);
    return QString::number((valor.round(casas, Rounding::HalfAwayFromZero) * escala).toInt64());
}

}  // namespace

void MontaItensCupom(MotorVenda& motor, qint32 numeroCupom, const QDate& dataCupom)
{
    namespace b = kvt::devices::bematech;
    const bool loga = !motor.pol().manual;
    QString contador = QStringLiteral("      ");
    if (loga) CriaLogCupom(QStringLiteral("Bematech_FI_NumeroOperacoesNaoFiscais"));
    // The library is asked whatever printer the screen drives.
    const int retorno = b::Bematech_FI_NumeroOperacoesNaoFiscais(contador);
    motor.ecf.retornoBematech = retorno;
    if (loga)
        CriaLogCupom(QStringLiteral("Bematech_FI_NumeroOperacoesNaoFiscais(xString) - xString=") + contador +
                     QStringLiteral(" - BemaRetorno=") + QString::number(retorno));
    if (retorno != 1) contador = QStringLiteral("000000");
    motor.tef.contadorNaoFiscal = contador;

    QString itens;
    cMovimentoCupomFiscal linha;
    cTicketCarDePara tcs;
    cProduto produto;
    // The walk goes from each line found to the next order, so a gap in the orders never lists a
    // line twice; cancelled lines are not sold and are left out.
    int ordem = 0;
    while (linha.LocalizarProximoItem(gEmpresa, motor.cfg.numeroEcf, numeroCupom, dataCupom, ordem)) {
        ordem = linha.Ordem;
        if (linha.ItemCancelado || linha.CupomCancelado) continue;
        const int codigo = linha.CodigoProduto;
        itens += QString::number(codigo) + kSeparador;
        itens += inteiroDe(linha.Quantidade, 2) + kSeparador;
        if (tcs.LocalizarCodigo(codigo)) itens += Format(tcs.CodigoTCS, QStringLiteral("0000")) + kSeparador;
        const bool temProduto = produto.LocalizarCodigo(codigo);
        if (temProduto) itens += produto.Nome + kSeparador;
        itens += inteiroDe(linha.ValorTotal, 2) + kSeparador;
        itens += (temProduto && produto.Unidade.trimmed() == u"SRV" ? QStringLiteral("1") : QStringLiteral("0")) + kSeparador;
        itens += inteiroDe(linha.ValorUnitario, 3) + QStringLiteral("|@@|");
    }
    motor.tef.itensCupom = itens;
}

QString SqlItensCombustivelCupom(MotorVenda& motor)
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT Movimento_Cupom_Fiscal.[Codigo do Produto], Movimento_Cupom_Fiscal.Quantidade,
       Movimento_Cupom_Fiscal.[Valor Total], Movimento_Cupom_Fiscal.[Tipo de Combustivel], Produto.Nome
  FROM Movimento_Cupom_Fiscal INNER JOIN Produto ON Movimento_Cupom_Fiscal.[Codigo do Produto] = Produto.Codigo
 WHERE Movimento_Cupom_Fiscal.Empresa = ? AND Movimento_Cupom_Fiscal.[Codigo da Ecf] = ?
   AND Movimento_Cupom_Fiscal.[Numero do Cupom] = ? AND Movimento_Cupom_Fiscal.Data = ?
   AND Movimento_Cupom_Fiscal.[Cupom Cancelado] = ? AND Movimento_Cupom_Fiscal.[Item Cancelado] = ?
 ORDER BY Produto.Nome, Movimento_Cupom_Fiscal.Ordem)"),
        {gEmpresa, motor.cfg.numeroEcf, motor.cupom.numero, motor.cupom.data, 0, 0});
    QString texto;
    for (int i = 0; i < rs.count(); ++i) {
        texto += rs.at(i, QStringLiteral("Codigo do Produto")).toString() + kSeparador +
                 rs.at(i, QStringLiteral("Nome")).toString() + kSeparador +
                 Format(rs.at(i, QStringLiteral("Quantidade")).toCurrency()) + kSeparador +
                 Format(rs.at(i, QStringLiteral("Valor Total")).toCurrency()) + kSeparador +
                 rs.at(i, QStringLiteral("Tipo de Combustivel")).toString() + kSeparador + QStringLiteral("\r\n");
    }
    return texto;
}

}  // namespace kvt::pos
