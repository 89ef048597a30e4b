#pragma once
// Two stations; credit customers with open fuelling notes written as the sale screens write them
// (a till's note number carries its ECF); the integration "DUPLICATAS A RECEBER"; note settlement
// allowed outside the financial movement; a manager logged in on 15/06/2024.

#include "platform/db/conexao.h"
#include "records/cCliente.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "shell/event_wiring.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QDialog>

#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>

namespace kvt::test {

// A statement probe of the connection: the process killed at the n-th statement run inside a
// transaction, as a power cut would stop the program there.
inline int gComandosAteMorte = 0;
inline void morreNaTransacao(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

// The screen activated again after another window of the program was active meanwhile (where the
// main window's company is chosen).
inline void reativaDepoisDeOutraJanela(QWidget& tela)
{
    QDialog outra;
    new kvt::shell::EventWiring(&outra);
    outra.show();
    outra.activateWindow();
    ScreenDriver::settle();
    outra.hide();
    tela.activateWindow();
    ScreenDriver::settle();
}

class ReceberTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        for (auto [codigo, nome] : {std::pair{1, "TRANSPORTADORA RIO VERDE LTDA"}, std::pair{2, "AUTO ESCOLA CENTRAL LTDA"}}) {
            cCliente c;
            c.Codigo = codigo;
            c.Empresa = 1;
            c.RazaoSocial = QString::fromLatin1(nome);
            c.TipoCliente = 1;
            ASSERT_TRUE(c.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{1, "GASOLINA COMUM"}, std::pair{4, "OLEO DIESEL S10"}}) {
            cProduto p;
            p.Codigo = codigo;
            p.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(p.Incluir());
        }
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QStringLiteral("DUPLICATAS A RECEBER");
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QStringLiteral("112010001");
        i.CodigoLancamentoPadrao = 5;
        ASSERT_TRUE(i.Incluir());
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("Baixar Notas Abast. Pelo Financeiro");
        p.ValorLogico = false;
        ASSERT_TRUE(p.Incluir());
    }

    // An open note line as a till writes it: ECF 3, coupon 1234, the item's order.
    static cMovimentoNotaAbastecimento nota(int empresa, int cliente, const QDate& data, int ordem, int produto,
                                            const char* quantidade, const char* total, int situacao = 0)
    {
        cMovimentoNotaAbastecimento n;
        n.Empresa = empresa;
        n.CodigoCliente = cliente;
        n.DataAbastecimento = data;
        n.NumeroNota = 300000000 + 1234 * 100 + ordem;
        n.Ordem = ordem;
        n.CodigoProduto2 = produto;
        n.Periodo = QStringLiteral("2");
        n.Quantidade = *kvt::Currency::parse(QString::fromLatin1(quantidade));
        n.ValorTotal = *kvt::Currency::parse(QString::fromLatin1(total));
        n.ValorUnitario = *kvt::Currency::parse(QStringLiteral("5.899"));
        n.TipoMovimento = QStringLiteral("1");
        n.Placa = QStringLiteral("ABC1234");
        n.Referencia = QStringLiteral("FROTA 7");
        n.Emitente = QStringLiteral("MOTORISTA");
        n.NumeroCupom = 1234;
        n.NumeroMovimentoCaixa = 0;
        n.Situacao = situacao;
        n.Ilha = 2;
        n.Origem = QStringLiteral("CF");
        n.DataConferencia = data.addDays(1);
        n.Kilometragem = kvt::Currency(120500);
        n.CodigoEcf = 3;
        n.ValorDescontoUnitario = *kvt::Currency::parse(QStringLiteral("0.05"));
        return n;
    }
    static void grava(cMovimentoNotaAbastecimento n) { ASSERT_TRUE(n.Incluir()); }

    // Every column of the rows of a table, row by row in key order.
    QStringList linhas(const QString& tabela)
    {
        QStringList out;
        kvt::db::Recordset rs = db->AbreRecordset(QStringLiteral("SELECT * FROM ") + tabela +
                                                  QStringLiteral(" ORDER BY Empresa, [Codigo do Cliente], [Data do Abastecimento],"
                                                                 " [Numero da Nota], Ordem"));
        QStringList nomes = rs.fieldNames();
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < nomes.size(); ++c) campos << nomes[c].toLower() + u'=' + rs.at(r, c).toString();
            campos.sort();
            out << campos.join(u';');
        }
        return out;
    }
    // "date|value|document|complement|debit|credit" of the cash book's entries.
    QStringList caixa()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, Valor, [Numero do Documento], Complemento, [Numero da Conta Debito], [Numero da Conta Credito],"
            " [Codigo do Historico], [Codigo do Tipo de Movimento] FROM Movimento_Caixa ORDER BY Data, [Numero do Movimento]"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList c;
            for (int i = 0; i < 8; ++i)
                c << (i == 0 ? rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM"))
                             : i == 1 ? rs.at(r, 1).toCurrency().toPlainString() : rs.at(r, i).toString());
            out << c.join(u'|');
        }
        return out;
    }
    int conta(const QString& tabela)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }

    // The date checks of a report screen, in their order, each with the key pressed from the final
    // date: the emission date, the initial, the final, and a final date before the initial
    // (`ordem`, the screen's message for it).
    template <class Tela>
    void confereDatas(const QString& ordem)
    {
        struct Caso {
            const char *emissao, *inicio, *fim;
            QString mensagem;
            const char* foco;
        };
        const Caso casos[] = {
            {"", "01/06/2024", "15/06/2024", QStringLiteral("Informe a data de emissão."), "msk_data"},
            {"15/06/2024", "", "15/06/2024", QStringLiteral("Informe a data inicial."), "msk_data_i"},
            {"15/06/2024", "01/06/2024", "", QStringLiteral("Informe a data final."), "msk_data_f"},
            {"15/06/2024", "02/06/2024", "01/06/2024", ordem, "msk_data_f"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem.toStdString());
            Tela tela;
            ScreenDriver d(&tela);
            d.replace(QStringLiteral("msk_data"), QString::fromLatin1(c.emissao));
            d.replace(QStringLiteral("msk_data_i"), QString::fromLatin1(c.inicio));
            d.replace(QStringLiteral("msk_data_f"), QString::fromLatin1(c.fim));
            ui.expectMessage(c.mensagem);
            d.key(QStringLiteral("msk_data_f"), Qt::Key_F6);
            EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        }
    }
};

}  // namespace kvt::test
