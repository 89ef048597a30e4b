/*
 * Writes its rows through the program's own record classes, so the tests work on data stored the
 * way the program stores it. SetUp resets the global variables, then inserts company 1, the
 * catalogue and the monthly tables; the helpers called afterwards add rows to that company, and
 * mes() reads the payroll lines back. A derived fixture must call this SetUp before its own steps,
 * because the reset would undo globals set earlier and later rows build on the company. The
 * answers to report dialogs share the ui object of the database fixture.
 */
#pragma once
// A small payroll installation: one company, a catalogue of earnings and deductions, the payroll
// table of a few months (brackets up to 1.000,00 at 8 %, 2.000,00 at 9 %, 3.000,00 and 4.000,00 at
// 11 %) and helpers that add employees, dependants, absences and cash shortages.

#include "records/cDependente.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "records/cMovimentoFaltaFuncionario.h"
#include "records/cMovimentoFolha.h"
#include "records/cTabelaFolha.h"
#include "records/cTabelaProventoDesconto.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"

#include <gtest/gtest.h>
#include <map>

namespace kvt::test {

// The parse result is used without a test, so the text must be a valid number with a decimal
// point, such as 5.50.
inline kvt::Currency R(const char* texto) { return *kvt::Currency::parse(QString::fromLatin1(texto)); }

class FolhaTest : public KvtDbTest, protected RespostasRelatorio {
protected:
    // KvtDbTest comes first in the base list, so ui is already built when the report answers
    // receive it.
    FolhaTest() : RespostasRelatorio(ui) {}

    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("AUTO POSTO TESTE");
        gDataDef = QDate(2005, 3, 15);
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = gNomeEmpresa;
        e.CGC = QStringLiteral("12345678000195");
        ASSERT_TRUE(e.Incluir());
        // base names by code the entries an item is calculated on, each followed by an at sign, a
        // comma and a blank. FALTAS, with 01@, 05@, takes in SALARIO and ADICIONAL DE
        // PERICULOSIDADE.
        struct Item { int codigo; const char* nome; const char* pd; bool automatico; const char* base; int fracao;
                      const char* percentual; const char* valor; };
        const Item itens[] = {
            {1, "SALARIO", "P", true, "", 30, "0", "0"},
            {5, "ADICIONAL DE PERICULOSIDADE", "P", true, "01@, ", 0, "30", "0"},
            {15, "SALARIO FAMILIA", "P", true, "01@, ", 0, "0", "0"},
            {50, "HORAS EXTRAS", "P", false, "", 0, "0", "0"},
            {505, "ADIANTAMENTO 13o SALARIO", "D", true, "", 0, "50", "0"},
            {510, "FALTAS", "D", true, "01@, 05@, ", 0, "0", "0"},
            {515, "DESCANSO SEMANAL", "D", true, "01@, ", 0, "0", "0"},
            {520, "INSS", "D", true, "01@, 05@, 50@, ", 0, "0", "0"},
            {530, "VALE TRANSPORTE", "D", true, "01@, ", 0, "6", "0"},
            {550, "SEGURO DE VIDA", "D", true, "", 0, "0", "5.50"},
            {560, "CESTA BASICA", "D", true, "", 0, "10", "5"},
            {570, "FALTA DE CAIXA", "D", true, "", 0, "0", "0"},
            {600, "ADIANTAMENTO SALARIAL", "D", false, "", 0, "0", "0"},
        };
        for (const Item& i : itens) {
            cTabelaProventoDesconto t;
            t.Codigo = i.codigo;
            t.Nome = QString::fromLatin1(i.nome);
            t.ProventoOuDesconto = QString::fromLatin1(i.pd);
            t.Automatico = i.automatico;
            t.BaseCalculo = QString::fromLatin1(i.base);
            t.Fracao = i.fracao;
            t.Percentual = R(i.percentual);
            t.Valor = R(i.valor);
            ASSERT_TRUE(t.Incluir());
        }
        // A test that needs another month must call tabela() for it first.
        for (const char* mes : {"200501", "200503", "200506", "200513", "200514"}) tabela(mes);
    }

    // Inserts the same values for whichever month is given and returns the record, so a test can
    // go on to change it.
    cTabelaFolha tabela(const char* mes)
    {
        cTabelaFolha t;
        t.MesAno = QString::fromLatin1(mes);
        t.ValorFinal1 = R("1000");
        t.ValorFinal2 = R("2000");
        t.ValorFinal3 = R("3000");
        t.ValorFinal4 = R("4000");
        t.Percentual1 = R("8");
        t.Percentual2 = R("9");
        t.Percentual3 = R("11");
        t.Percentual4 = R("11");
        t.SalarioFamiliaAcimaDe = R("500");
        t.SalarioFamilia1 = R("20");
        t.SalarioFamilia2 = R("15");
        t.CestaBasica = R("100");
        // The blanks around the text belong to the stored value.
        t.Observacao1 = QStringLiteral("  DEPOSITO EM CONTA  ");
        t.Observacao2 = QStringLiteral("BOM TRABALHO");
        t.Observacao3 = QString();
        // EXPECT is used here because a gtest ASSERT can only stand in a function that returns
        // nothing, and this one returns the record.
        EXPECT_TRUE(t.Incluir());
        return t;
    }

    // Code, name and salary have to be given; the rest defaults to an active employee without
    // extras. Tests fill it by position, so a new field belongs at the end, or existing calls
    // would shift their values.
    struct Funcionario {
        int codigo;
        QString nome;
        const char* salario;
        QDate admissao = QDate(2000, 1, 10);
        bool periculosidade = false;
        bool valeTransporte = false;
        bool seguro = false;
        bool cesta = false;
        QString serie = QStringLiteral("0010");
        QString situacao = QStringLiteral("A");
    };
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for the
    // other helpers that insert a row.
    void funcionario(const Funcionario& d)
    {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = d.codigo;
        f.Nome = d.nome;
        f.Situacao = d.situacao;
        f.Cargo = QStringLiteral("frentista");
        f.SalarioBase = R(d.salario);
        f.DataAdmissao = d.admissao;
        f.AdicionalPericulosidade = d.periculosidade;
        f.ValeTransporte = d.valeTransporte;
        f.SeguroVida = d.seguro;
        f.CestaBasica = d.cesta;
        f.SerieCarteiraTrabalho = d.serie;
        ASSERT_TRUE(f.Incluir());
    }
    void dependente(int funcionario, int codigo, QDate nascimento, bool invalido = false)
    {
        cDependente d;
        d.Empresa = 1;
        d.CodigoFuncionario = funcionario;
        d.Codigo = codigo;
        d.Nome = QStringLiteral("DEPENDENTE %1").arg(codigo);
        d.DataNascimento = nascimento;
        d.Invalido = invalido;
        ASSERT_TRUE(d.Incluir());
    }
    // The absence is always of type 2, the whole period, with DOENCA as its reason; the absence
    // tests compare both literally.
    void falta(int funcionario, QDate dia, int abonada = 0, int justificada = 0)
    {
        cMovimentoFaltaFuncionario f;
        f.Empresa = 1;
        f.Data = dia;
        f.CodigoFuncionario = funcionario;
        f.TipoFalta = 2;
        f.Abonada = abonada;
        f.Justificada = justificada;
        f.Motivo = QStringLiteral("DOENCA");
        ASSERT_TRUE(f.Incluir());
    }
    // The period is fixed at 1, so apart from the amount only tipo and ordem can differ between
    // two rows of one employee and day.
    void faltaCaixa(int funcionario, QDate dia, const char* valor, const char* tipo = "F", int ordem = 1)
    {
        cMovimentoFaltaCaixa f;
        f.Empresa = 1;
        f.Data = dia;
        f.Periodo = QStringLiteral("1");
        f.CodigoFuncionario = funcionario;
        f.TipoMovimento = QString::fromLatin1(tipo);
        f.Ordem = ordem;
        f.Valor = R(valor);
        ASSERT_TRUE(f.Incluir());
    }
    // Adds a payroll line with the status of a typed one, without running the payroll engine.
    void linha(const char* mes, int funcionario, int codigo, const char* quantidade, const char* valor)
    {
        cMovimentoFolha l;
        l.Empresa = 1;
        l.MesAno = QString::fromLatin1(mes);
        l.CodigoFuncionario = funcionario;
        l.CodigoMovimento = codigo;
        l.Quantidade = R(quantidade);
        l.Valor = R(valor);
        l.Status = cMovimentoFolha::StatusDigitado();
        ASSERT_TRUE(l.Incluir());
    }

    // The employee's month as code -> (quantity, amount).
    std::map<int, std::pair<kvt::Currency, kvt::Currency>> mes(const char* mesAno, int funcionario)
    {
        // The map is keyed by code, so the order of the query does not matter; if a code came
        // twice, the later line would replace the earlier. A month without lines gives an empty
        // map.
        std::map<int, std::pair<kvt::Currency, kvt::Currency>> m;
        cMovimentoFolha l;
        for (const cMovimentoFolha& x : l.BuscaMovimentoFuncionario(1, QString::fromLatin1(mesAno), funcionario))
            m[x.CodigoMovimento] = {x.Quantidade, x.Valor};
        return m;
    }
};

}  // namespace kvt::test
