/*
 * Words and runs one step of the fuel stock rebuild, chosen by PassoEstoque. TituloPerguntaEstoque
 * and PerguntaEstoque only return the text of the confirmation; ProcessaEstoqueCombustivel runs
 * the UPDATE picked by executa and turns the outcome into a notice, using conclusao on success.
 * The order of the steps matters and is left to the caller: Zera and Inventario set the quantity
 * and can be repeated, while Entradas and Saidas change the quantity they find, so running one
 * twice counts the period twice.
 */
#include "fuel/estoque_combustivel.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "shell/kvt_rotinas_sql.h"

namespace kvt::fuel {

namespace ui = kvt::ui;

// Saidas leaves the switch and is answered after it, so a value is returned on every path.
// conclusao and executa have the same shape, which means a value outside the enum is handled as
// Saidas, including its subtraction.
QString TituloPerguntaEstoque(PassoEstoque passo)
{
    switch (passo) {
    case PassoEstoque::Zera: return QStringLiteral("Zeramento de Estoque de Combustível!");
    case PassoEstoque::Inventario: return QStringLiteral("Move Entradas para o Estoque!");
    case PassoEstoque::Entradas: return QStringLiteral("Calcula Entradas para o Estoque de Combustíveis!");
    case PassoEstoque::Saidas: break;
    }
    return QStringLiteral("Calcula Saidas para o Estoque de Combustíveis!");
}

// Zera names no date, Inventario only the first, and the other two steps both.
QString PerguntaEstoque(PassoEstoque passo, const QString& nomeEmpresa, const QString& inicial, const QString& final)
{
    QString frase;
    switch (passo) {
    case PassoEstoque::Zera: frase = QStringLiteral("Será feito o processamento para zerar todo seu estoque de combustível."); break;
    case PassoEstoque::Inventario:
        frase = QStringLiteral("Será movido as entradas de combustível (Nota = 1) da data ") + inicial +
                QStringLiteral(" para todo estoque.");
        break;
    case PassoEstoque::Entradas:
        frase = QStringLiteral("Será calculado as entradas de ") + inicial + QStringLiteral(" até ") + final +
                QStringLiteral(" para todo o estoque de combustíveis.");
        break;
    case PassoEstoque::Saidas:
        frase = QStringLiteral("Será calculado as saidas de combustíveis de ") + inicial + QStringLiteral(" até ") + final +
                QStringLiteral(" para todo estoque.");
        break;
    }
    return QStringLiteral("Na empresa ") + nomeEmpresa + u'\n' + frase + QStringLiteral("\n\nDeseja realmente fazer este processamento?");
}

namespace {

QString conclusao(PassoEstoque passo)
{
    switch (passo) {
    case PassoEstoque::Zera: return QStringLiteral("Está com todo seu estoque de combustível zerado.");
    case PassoEstoque::Inventario: return QStringLiteral("Está com as entradas (inventário) movidas para o estoque.");
    case PassoEstoque::Entradas: return QStringLiteral("Está com as entradas calculadas para o estoque de combustíveis.");
    case PassoEstoque::Saidas: break;
    }
    return QStringLiteral("Está com as saidas calculadas para o estoque.");
}

// The step's statement: every fuel of the company at once. The inventory of a fuel is its first
// row of invoice 1 on the first date (a fuel without one keeps its stock); purchases are the
// other rows of the period; outputs every pump movement of it, both end dates included.
int executa(PassoEstoque passo, int empresa, const QDate& inicial, const QDate& final)
{
    switch (passo) {
    case PassoEstoque::Zera:
        return gConexao->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = 0 WHERE Empresa = ?"), {empresa});
    case PassoEstoque::Inventario:
        // The EXISTS repeats the conditions of the subquery because a subquery without rows yields
        // NULL, which would overwrite the stock. Sorting by supplier and Ordem settles which row
        // counts as the first. The values are bound by position, hence the date twice around the
        // company.
        return gConexao->ExecutaSQL(QStringLiteral(R"(UPDATE Combustivel SET Quantidade =
       (SELECT e.Quantidade FROM Entrada_Combustivel e
         WHERE e.Empresa = Combustivel.Empresa AND e.Data = ? AND e.[Tipo de Combustivel] = Combustivel.Codigo
           AND e.[Numero da Nota] = '1'
         ORDER BY e.[Codigo do Fornecedor], e.Ordem LIMIT 1)
 WHERE Empresa = ? AND EXISTS
       (SELECT 1 FROM Entrada_Combustivel e
         WHERE e.Empresa = Combustivel.Empresa AND e.Data = ? AND e.[Tipo de Combustivel] = Combustivel.Codigo
           AND e.[Numero da Nota] = '1'))"),
                                    {inicial, empresa, inicial});
    case PassoEstoque::Entradas:
        // A stock of 1000 with deliveries of 500 and 300 becomes 1800. COALESCE lets a NULL stock
        // start from 0, and EXISTS keeps fuels without deliveries out, since adding a NULL sum
        // would erase their stock. Rows of invoice 1 are left out for the whole period, not just
        // its first day; a NULL invoice number satisfies neither this test nor that of Inventario.
        return gConexao->ExecutaSQL(QStringLiteral(R"(UPDATE Combustivel SET Quantidade = COALESCE(Quantidade, 0) +
       (SELECT SUM(e.Quantidade) FROM Entrada_Combustivel e
         WHERE e.Empresa = Combustivel.Empresa AND e.Data >= ? AND e.Data <= ?
           AND e.[Tipo de Combustivel] = Combustivel.Codigo AND e.[Numero da Nota] <> '1')
 WHERE Empresa = ? AND EXISTS
       (SELECT 1 FROM Entrada_Combustivel e
         WHERE e.Empresa = Combustivel.Empresa AND e.Data >= ? AND e.Data <= ?
           AND e.[Tipo de Combustivel] = Combustivel.Codigo AND e.[Numero da Nota] <> '1'))"),
                                    {inicial, final, empresa, inicial, final});
    case PassoEstoque::Saidas: break;
    }
    // Same pattern with the sign turned: 1800 less outputs of 650 leaves 1150. Nothing holds the
    // result at zero, so outputs above the stock make it negative.
    return gConexao->ExecutaSQL(QStringLiteral(R"(UPDATE Combustivel SET Quantidade = COALESCE(Quantidade, 0) -
       (SELECT SUM(b.[Quantidade da Saida]) FROM Movimento_Bomba b
         WHERE b.Empresa = Combustivel.Empresa AND b.Data >= ? AND b.Data <= ?
           AND b.[Tipo de Combustivel] = Combustivel.Codigo)
 WHERE Empresa = ? AND EXISTS
       (SELECT 1 FROM Movimento_Bomba b
         WHERE b.Empresa = Combustivel.Empresa AND b.Data >= ? AND b.Data <= ?
           AND b.[Tipo de Combustivel] = Combustivel.Codigo))"),
                                {inicial, final, empresa, inicial, final});
}

}  // namespace

AvisoProcessamento ProcessaEstoqueCombustivel(PassoEstoque passo, int empresa, const QString& nomeEmpresa,
                                              const QDate& inicial, const QDate& final)
{
    QString erro;
    {
        // The tests run in order and stop at the first failure: no UPDATE without an open
        // transaction, no commit after a negative result. Zero rows changed still counts as
        // success. The error text is fetched inside the block, before the transaction object is
        // destroyed.
        kvt::db::Transacao t(*gConexao);
        if (!t.aberta() || executa(passo, empresa, inicial, final) < 0 || !t.Confirma())
            erro = TextoErroBanco(QStringLiteral("Combustívelo"));
    }
    // erro doubles as the failure flag; the last member of the answer tells the caller whether the
    // step was committed.
    if (!erro.isEmpty()) return {erro, ui::vbInformation, QStringLiteral("Erro na Tabela: COMBUSTIVEL"), false};
    return {QStringLiteral("A empresa ") + nomeEmpresa + u'\n' + conclusao(passo), ui::vbInformation,
            QStringLiteral("Operação Concluida!"), true};
}

}  // namespace kvt::fuel
