/*
 * Builds the database and session state that fuel delivery tests start from, then drives the
 * delivery screen and reads back the result. SetUp fills the global session variables and inserts
 * the fuels, tanks, nozzles, products and suppliers through their record classes. A test usually
 * describes a delivery in Entrega, lets digita type it, presses Ok itself and compares the text
 * from situacao. The seeded codes, labels and CNPJ recur in the defaults of Entrega and in digita,
 * so a change to one has to be carried to the others.
 */
#pragma once
// A station in São Paulo (company 1) with gasoline, alcohol and diesel in three tanks, their
// nozzles and products, two suppliers (one from Minas Gerais), a manager logged in on 15/06/2024.

#include "fuel/notas_combustivel.h"
#include "platform/format.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cEntradaCombustivel.h"
#include "records/cFornecedor.h"
#include "records/cProduto.h"
#include "records/cTanqueCombustivel.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>

namespace kvt::test {

inline const QString kCnpjSol = QStringLiteral("11222333000181");

// A valid NF-e key of the given issuer state, emission month, CNPJ, series and number.
inline QString chaveNfe(const QString& uf, const QDate& emissao, const QString& cnpj, int serie, int numero, int forma = 1)
{
    // The parts add up to 43 digits: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8. Invoice 4321, series 1, of
    // June 2024 gives 2406 for the month, 001 and 000004321. Padding lengthens but does not cut,
    // so a series above 999 would make the key too long.
    const QString k43 = uf + emissao.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("55") +
                        QString::number(serie).rightJustified(3, u'0') + QString::number(numero).rightJustified(9, u'0') +
                        QString::number(forma) + QStringLiteral("12345678");
    // The check digit is computed over the 43 digits before it and becomes the 44th.
    return k43 + QString::number(kvt::fuel::DigitoChaveAcesso(k43));
}

class CombustivelTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        // The reset comes before the assignments, since run after them it could undo them.
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gUfEmpresa = QStringLiteral("SP");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        root.write(gArquivoIni, "[LOCAL]\r\n");
        const struct {
            const char* codigo;
            const char* nome;
            int estoque;
            int tanque;
        } combustiveis[] = {{"G ", "GASOLINA COMUM", 10000, 1}, {"A ", "ALCOOL HIDRATADO", 5000, 2},
                            {"D ", "DIESEL S10", 8000, 3}};
        // An ASSERT that fails here leaves SetUp at once, and GoogleTest then skips the test body.
        for (const auto& c : combustiveis) {
            cCombustivel r;
            r.Empresa = 1;
            r.Codigo = QString::fromLatin1(c.codigo);
            // Latin-1 conversion reads one byte per character, so these plain literals have to
            // stay unaccented.
            r.Nome = QString::fromLatin1(c.nome);
            r.Quantidade = c.estoque;
            ASSERT_TRUE(r.Incluir());
            cTanqueCombustivel t;
            t.Empresa = 1;
            t.NumeroTanque = c.tanque;
            // The code keeps its trailing space, and lookups and nozzles use the same
            // two-character form.
            t.TipoCombustivel = r.Codigo;
            t.Capacidade = 15000;
            ASSERT_TRUE(t.Incluir());
        }
        // Nozzles 1 and 2 gasoline, 3 alcohol, 4 diesel; the diesel's product is not registered.
        const struct {
            int codigo;
            const char* combustivel;
            int produto;
        } bicos[] = {{1, "G ", 101}, {2, "G ", 101}, {3, "A ", 102}, {4, "D ", 103}};
        for (const auto& b : bicos) {
            cBomba r;
            r.Empresa = 1;
            r.Codigo = b.codigo;
            r.NumeroIlha = 1;
            r.TipoCombustivel = QString::fromLatin1(b.combustivel);
            // Must agree with the tanks above: nozzle 3 draws from tank 2, nozzle 4 from tank 3,
            // nozzles 1 and 2 from tank 1.
            r.NumeroTanque = b.codigo == 3 ? 2 : b.codigo == 4 ? 3 : 1;
            r.CodigoProduto = b.produto;
            r.PrecoCusto = kvt::Currency::fromRaw(51000);   // 5,1000
            r.PrecoVenda = kvt::Currency::fromRaw(59900);
            ASSERT_TRUE(r.Incluir());
        }
        for (int p : {101, 102}) {
            cProduto r;
            r.Codigo = p;
            r.Nome = p == 101 ? QStringLiteral("GASOLINA COMUM") : QStringLiteral("ALCOOL HIDRATADO");
            r.PrecoCusto = kvt::Currency::fromRaw(51000);
            ASSERT_TRUE(r.Incluir());
        }
        // This CNPJ is also the one digita puts in its default key, so that key belongs to
        // supplier 7 only.
        fornecedor(7, "DISTRIBUIDORA SOL", kCnpjSol, "SP");
        fornecedor(8, "USINA NORTE", QStringLiteral("99888777000100"), "MG");
    }
    // Returns void because ASSERT_TRUE needs it; a failure ends only this helper, yet still counts
    // as fatal for the test.
    static void fornecedor(int codigo, const char* nome, const QString& cnpj, const char* uf)
    {
        cFornecedor f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromLatin1(nome);
        f.CGC = cnpj;
        f.Estado = QString::fromLatin1(uf);
        ASSERT_TRUE(f.Incluir());
    }
    kvt::Currency estoque(const char* codigo) const
    {
        cCombustivel c;
        // A missing fuel gives -1, which keeps it distinct from a fuel whose stock is zero.
        return c.LocalizarCodigo(1, QString::fromLatin1(codigo)) ? c.Quantidade : kvt::Currency(-1);
    }
    // The stock of the three fuels and every delivery line of a table, as text.
    QString situacao(const QString& tabela = QStringLiteral("Entrada_Combustivel")) const
    {
        QString s = QStringLiteral("G=%1 A=%2 D=%3")
                        .arg(estoque("G ").toPlainString(), estoque("A ").toPlainString(), estoque("D ").toPlainString());
        // The sort order keeps the text comparable between runs. The table name goes between
        // brackets here, so it is passed without them.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT Data, [Tipo de Combustivel], [Numero da Nota], [Codigo do Fornecedor], Ordem, Item, "
                           "Quantidade, [Valor do Litro], [Valor da Entrada], CFOP, CST, [Codigo do Produto], "
                           "[Numero do Tanque] FROM [") +
            tabela + QStringLiteral("] ORDER BY Data, [Numero da Nota], [Tipo de Combustivel], Ordem"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            // Formatting goes by position in the SELECT: 0 is the date, 6 to 8 are the quantity
            // and the two values. Moving a column means changing these indexes.
            for (int c = 0; c < int(rs.fieldNames().size()); ++c)
                campos << (c == 0             ? rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM"))
                           : c >= 6 && c <= 8 ? rs.at(r, c).toCurrency().toPlainString()
                                              : rs.at(r, c).toString());
            // The line break precedes each row, so an empty table leaves just the stock line.
            s += u'\n' + campos.join(u'|');
        }
        return s;
    }

    // A delivery line typed from Novo on as the clerk walks it with Enter, the Ok left to the test.
    struct Entrega {
        // Day, month and year as typed, without separators.
        const char* emissao = "10062024";
        const char* entrada = nullptr;        // Enter takes the emission date
        const char* serie = "1";
        QString chave;                         // empty: the valid key of the invoice
        const char* fornecedor = "DISTRIBUIDORA SOL";
        int nota = 4321;
        // Must equal the combo text: the two-character code, then " - " and the name, hence the
        // two spaces after G.
        const char* combustivel = "G  - GASOLINA COMUM";
        const char* custo = nullptr;           // null: the nozzle's cost offered
        // On top of the 10000 seeded for gasoline this makes 15000, exactly the tank's capacity.
        const char* litros = "5000";
        const char* naoTributado = nullptr;
    };
    // Each Enter moves the focus on and typeHere writes wherever it lands, so the steps depend on
    // their order. The focus checks use EXPECT, so a mismatch is reported and the walk continues.
    void digita(ScreenDriver& d, const Entrega& e)
    {
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtDataEmissao"));
        d.replace(QStringLiteral("txtDataEmissao"), QString::fromLatin1(e.emissao)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtData"));
        if (e.entrada) d.replace(QStringLiteral("txtData"), QString::fromLatin1(e.entrada));
        d.enter();
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtModelo"))->text(), QStringLiteral("55"));
        d.enter().typeHere(QString::fromLatin1(e.serie)).enter();
        const QDate emissao = LeData(FormataData(QString::fromLatin1(e.emissao)));
        // The default key fixes issuer 35, series 1 and the first supplier's CNPJ, and takes only
        // month and number from the delivery. A test that changes serie or fornecedor and wants a
        // matching key must supply chave.
        const QString chave = e.chave.isEmpty() ? chaveNfe(QStringLiteral("35"), emissao, kCnpjSol, 1, e.nota) : e.chave;
        d.replace(QStringLiteral("txtChaveAcesso"), chave).enter();
        d.choose(QStringLiteral("cboFormaPagamento"), QStringLiteral("1-À Prazo")).enter();
        d.choose(QStringLiteral("dtcbo_fornecedor"), QString::fromLatin1(e.fornecedor)).enter();
        d.replace(QStringLiteral("txt_nota"), QString::number(e.nota)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_transporte"));
        d.enter().choose(QStringLiteral("cbo_combustivel"), QString::fromLatin1(e.combustivel)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cboTanque"));
        // Accepts the tank as the screen presents it.
        d.enter();
        if (e.custo) d.replace(QStringLiteral("txtValorLitro"), QString::fromLatin1(e.custo));
        // The first Enter leaves the litre cost, typed or offered, and the litres go into the
        // field that follows.
        d.enter().typeHere(QString::fromLatin1(e.litros)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtValorTotal"));
        if (e.naoTributado) d.replace(QStringLiteral("txtValorNaoTributadoRedBcIcms"), QString::fromLatin1(e.naoTributado));
        // Jumps straight to the freight field instead of pressing Enter through those in between;
        // the next Enter has to reach Ok.
        d.focus(QStringLiteral("txtValorFrete")).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    }
};

}  // namespace kvt::test
