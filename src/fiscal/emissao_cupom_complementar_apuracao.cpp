/*
 * Builds, per fuel, the pump side and the fiscal side of a comparison, then finds the product and
 * unit price for a fuel. LeBombasComplementar comes first and rebuilds the vector;
 * ApuraCoberturaComplementar then changes that same vector in place, correcting the pump figures
 * and adding up the coupon figures. No difference is stored, so whoever reads the vector subtracts
 * one side from the other. PrecoComplementar depends on the product code and cost that
 * ProdutoDoCombustivel fills in.
 */
#include "fiscal/emissao_cupom_complementar_apuracao.h"

#include "common/combustiveis.h"
#include "platform/db/conexao.h"
#include "records/cDocumentoFiscalCombustivel.h"
#include "records/cEstoque.h"
#include "records/cMovimentoAcertoVendaEcf.h"
#include "records/cMovimentoAfericao.h"
#include "records/cProduto.h"
#include "shell/kvt_variaveis_globais.h"

namespace kvt::fiscal {

using kvt::Currency;

namespace {

CombustivelComplementar* combustivelDe(std::vector<CombustivelComplementar>& c, const QString& codigo)
{
    // Only the searched code is trimmed, so the codes in the vector must carry no blanks. The
    // pointer returned goes into the vector and holds only until the vector is resized.
    const QString t = codigo.trimmed();
    for (auto& x : c)
        if (x.codigo == t) return &x;
    return nullptr;
}

}  // namespace

QString NumeroSimples(Currency v)
{
    QString s = v.toString();
    // Zeros are cut only after a decimal point, so "100" stays whole, while "12.500" gives "12,5"
    // and "3.00" gives "3".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s.replace(u'.', u',');
}

bool LeBombasComplementar(const PeriodoComplementar& p, std::vector<CombustivelComplementar>& combustiveis)
{
    combustiveis.clear();
    // Each fuel starts at zero, so one without sales still has its entry and a repeated call does
    // not add to old sums.
    for (const QString& c : kvt::codigosCombustivel()) combustiveis.push_back({c, {}, {}, {}, {}, {}, {}});
    kvt::db::Recordset rs;
    if (p.porFuncionario) {
        // Live and archived fuellings: every row counts, also where both hold equal sums.
        rs = gConexao->AbreRecordset(
            QStringLiteral(R"(SELECT [Tipo de Combustivel], [Codigo do Produto], SUM(Quantidade) AS Quantidade,
 SUM([Valor Total]) AS ValorTotal FROM Movimento_Abastecimento
 WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Codigo do Funcionario] = ?
 GROUP BY [Tipo de Combustivel], [Codigo do Produto]
 UNION ALL SELECT [Tipo de Combustivel], [Codigo do Produto], SUM(Quantidade) AS Quantidade,
 SUM([Valor Total]) AS ValorTotal FROM BaixaAbastecimento
 WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Codigo do Funcionario] = ?
 GROUP BY [Tipo de Combustivel], [Codigo do Produto]
 ORDER BY 1, 2)"),
            {p.empresa, p.inicial, p.final, p.funcionario, p.empresa, p.inicial, p.final, p.funcionario});
    } else {
        // Value is litres times price row by row before summing, so a price change inside the
        // range is respected.
        rs = gConexao->AbreRecordset(
            QStringLiteral(R"(SELECT [Tipo de Combustivel], SUM([Quantidade da Saida]) AS Quantidade,
 SUM([Quantidade da Saida] * [Preco de Venda]) AS ValorTotal FROM Movimento_Bomba_Cupom
 WHERE Empresa = ? AND Data >= ? AND Data <= ? GROUP BY [Tipo de Combustivel])"),
            {p.empresa, p.inicial, p.final});
    }
    // This tests for rows, not litres: a range holding only unknown codes still returns true, with
    // zero figures.
    if (rs.count() == 0) return false;
    for (int i = 0; i < rs.count(); ++i) {
        // Rows of another code count for nothing.
        auto* c = combustivelDe(combustiveis, rs.at(i, 0).toString());
        if (!c) continue;
        // Added, not assigned, because the employee query also groups by product: two rows of one
        // fuel with 100 and 50 litres give 150.
        c->litrosBomba += rs.at(i, QStringLiteral("Quantidade")).toCurrency();
        c->valorBomba += rs.at(i, QStringLiteral("ValorTotal")).toCurrency();
    }
    return true;
}

void ApuraCoberturaComplementar(const PeriodoComplementar& p, std::vector<CombustivelComplementar>& combustiveis,
                                const std::function<void(const QString&)>& log,
                                QMap<QString, Currency>* litrosCupons)
{
    cMovimentoAfericao afericao;
    afericao.setTabela(QStringLiteral("Movimento_Afericao"));
    const auto afericoes = afericao.TotalizaPorCombustivel(p.empresa, p.inicial, p.final, 1, 9);
    for (auto i = afericoes.begin(); i != afericoes.end(); ++i) {
        auto* c = combustivelDe(combustiveis, i.key());
        if (!c) continue;
        // These sums build on what the vector already holds, so a second call without a fresh
        // LeBombasComplementar would take the calibrations off again, and more than once over.
        c->litrosAfericao += i.value().quantidade;
        c->totalAfericao += i.value().valorVenda;
    }
    for (auto& c : combustiveis) {
        // The litres decide for both figures: when they are not positive, the calibration value is
        // not deducted either.
        if (c.litrosAfericao <= Currency()) continue;
        c.litrosBomba -= c.litrosAfericao;
        c.valorBomba -= c.totalAfericao;
        log(QStringLiteral(" - [Emissão do Cupom Complementar - AFERICAO ] À Vista - Combustivel:") + c.codigo +
            QStringLiteral(" - Lts.Aferição:") + NumeroSimples(c.litrosAfericao));
    }

    cMovimentoAcertoVendaEcf acerto;
    for (auto& c : combustiveis) {
        // The adjustment is looked up for the first day of the range only, even when the range is
        // longer.
        if (!acerto.LocalizarCombustivel(p.empresa, p.inicial, c.codigo)) continue;
        log(QStringLiteral(" - Emissão do Cupom Complementar: AcertoVendaECF:") +
            p.inicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Comb:") + c.codigo + u' ' +
            acerto.TipoAcerto + QStringLiteral(" Qtd:") + NumeroSimples(acerto.Quantidade));
        // The direction comes from the type, not from the quantity's sign; another type is logged
        // but changes no figure.
        if (acerto.TipoAcerto.trimmed() == u"+") {
            c.litrosBomba += acerto.Quantidade;
            c.valorBomba += acerto.Valor;
        } else if (acerto.TipoAcerto.trimmed() == u"-") {
            c.litrosBomba -= acerto.Quantidade;
            c.valorBomba -= acerto.Valor;
        }
    }

    // Earlier complementary coupons count like any coupon of the fuel and range.
    const auto cupons = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT [Tipo de Combustivel], SUM([Valor Total]) AS TotalCupom, SUM(Quantidade) AS QtdCupom
 FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND [Data do Cupom] >= ? AND [Data do Cupom] <= ?
 AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 GROUP BY [Tipo de Combustivel])"),
        {p.empresa, p.inicial, p.final});
    for (int i = 0; i < cupons.count(); ++i) {
        // Filled before the fuel is matched, under the untrimmed code, so the map also keeps codes
        // that the vector does not know.
        if (litrosCupons) (*litrosCupons)[cupons.at(i, 0).toString()] = cupons.at(i, QStringLiteral("QtdCupom")).toCurrency();
        auto* c = combustivelDe(combustiveis, cupons.at(i, 0).toString());
        if (!c || cupons.at(i, QStringLiteral("QtdCupom")).isNull()) continue;
        c->litrosCupom += cupons.at(i, QStringLiteral("QtdCupom")).toCurrency();
        c->valorCupom += cupons.at(i, QStringLiteral("TotalCupom")).toCurrency();
    }
    cDocumentoFiscalCombustivel documento;
    for (auto& c : combustiveis) {
        // Documents come on top of coupons: 600 litres on coupons and 150 on documents give 750,
        // which against 980 at the pumps leaves 230 uncovered.
        c.litrosCupom += documento.TotalizaQuantidadeCombustivel(p.empresa, c.codigo, p.inicial, p.final, 0, 0);
        c.valorCupom += documento.TotalizaValorCombustivel(p.empresa, c.codigo, p.inicial, p.final, 0, 0);
    }
}

bool ProdutoDoCombustivel(int empresa, const QString& combustivel, ProdutoComplementarCombustivel& produto)
{
    // The nozzle with the lowest Codigo decides the product when a fuel has several.
    const auto bomba = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT [Codigo do Produto] FROM Bomba WHERE Empresa = ? AND TRIM([Tipo de Combustivel]) = ?
 ORDER BY Codigo LIMIT 1)"),
        {empresa, combustivel.trimmed()});
    if (bomba.count() == 0) return false;
    cProduto p;
    if (!p.LocalizarCodigo(bomba.at(0, 0).toInt())) return false;
    // The output is written only after both lookups succeed, so a false return leaves it
    // untouched.
    produto.codigo = p.Codigo;
    produto.nome = p.Nome;
    produto.unidade = p.Unidade;
    produto.aliquota = p.CodigoAliquota;
    produto.precoCusto = p.PrecoCusto;
    return true;
}

bool PrecoComplementar(int empresa, const QString& combustivel, const ProdutoComplementarCombustivel& produto,
                       Currency& preco)
{
    cEstoque estoque;
    if (!estoque.LocalizarCodigo(empresa, produto.codigo)) return false;
    // Set before the average is read, so the sale price stands when the fuel has no row there.
    preco = estoque.PrecoVenda;
    // The fuel's code as stored may carry the blank of the one-letter codes.
    const auto medio = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Preco Medio] FROM Combustivel WHERE Empresa = ? AND TRIM(Codigo) = ? LIMIT 1"),
        {empresa, combustivel.trimmed()});
    if (medio.count() == 0) return true;
    const Currency precoMedio = medio.at(0, 0).toCurrency();
    // With cost 4.00 and sale 5.80, an average of 5.20 is used, but one of 4.00 or 5.80 keeps
    // 5.80.
    if (produto.precoCusto < precoMedio && precoMedio < estoque.PrecoVenda) preco = precoMedio;
    return true;
}

}  // namespace kvt::fiscal
