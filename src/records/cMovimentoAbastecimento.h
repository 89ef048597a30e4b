#pragma once
// The finished fuellings the pump-automation program writes, one row per fuelling; the sale
// screens take them into a coupon or receive them (`Acerto`), or the unloading settles them.
// The amount a fuelling is sold for is always [Valor Total] - [Valor do Desconto].

#include "records/registro.h"

// The columns of a fuelling, shared with the archive of settled fuellings (BaixaAbastecimento),
// where the totalizer is kept as text.
#define KVT_COLUNAS_ABASTECIMENTO(X, TipoEncerrante)                      \
    X(Empresa,             Inteiro,  "Empresa",                   1)      \
    X(Bico,                Inteiro,  "Bico",                      1)      \
    X(Data,                Data,     "Data",                      1)      \
    X(Hora,                Hora,     "Hora",                      1)      \
    X(TempoAbastecimento,  Texto,    "Tempo de Abastecimento",    1)      \
    X(CodigoProduto,       Inteiro,  "Codigo do Produto",         1)      \
    X(ValorUnitario,       Moeda,    "Valor Unitario",            1)      \
    X(Quantidade,          Moeda,    "Quantidade",                1)      \
    X(ValorTotal,          Moeda,    "Valor Total",               1)      \
    X(Acerto,              Logico,   "Acerto",                    1)      \
    X(NumeroCupom,         Longo,    "Numero do Cupom",           1)      \
    X(CodigoEcf,           Inteiro,  "Codigo da Ecf",             1)      \
    X(Campo13,             Texto,    "Tipo de Combustivel",       1)      \
    X(Encerrante,          TipoEncerrante, "Encerrante",          1)      \
    X(Campo15,             Texto,    "Lado da Bomba",             1)      \
    X(TipoAcerto,          Texto,    "Tipo de Acerto",            1)      \
    X(Campo17,             Texto,    "Placa do Veiculo",          1)      \
    X(ValorDesconto,       Moeda,    "Valor do Desconto",         1)      \
    X(Campo19,             Moeda,    "Valor Unitario Cadastro",   1)      \
    X(Campo20,             Texto,    "Identificacao da Automacao", 1)     \
    X(Campo21,             Inteiro,  "Codigo do Funcionario",     1)      \
    X(Campo22,             Inteiro,  "Periodo",                   1)

#define KVT_COLUNAS_cMovimentoAbastecimento(X) KVT_COLUNAS_ABASTECIMENTO(X, Moeda)

class cMovimentoAbastecimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoAbastecimento, KVT_COLUNAS_cMovimentoAbastecimento)

    // The system names a fuelling by company, date, time and nozzle.
    bool LocalizarCodigo(int empresa, const QDate& data, const QTime& hora, int bico);
    bool Alterar(int empresa, const QDate& data, const QTime& hora, int bico);
    bool Excluir(int empresa, const QDate& data, const QTime& hora, int bico);
    // Gives the fuelling a discount (and the quantity it is sold with).
    bool AlterarDesconto(int empresa, const QDate& data, const QTime& hora, int bico, kvt::Currency desconto,
                         kvt::Currency quantidade);
    // [Numero do Cupom] of a fuelling a till took and whose item is not printed yet. A till cut
    // in that moment leaves it so; its next start finds it (RecuperarTomados).
    static constexpr int kAguardandoCupom = -1;
    // The fuelling taken by a till: only while it is unpaid (Acerto 0), in one statement, so of
    // two tills (or two clicks) one takes it. False: another took it first. Before its item is
    // printed it is taken awaiting its coupon; received without a coupon, with coupon 0.
    bool Tomar(int empresa, const QDate& data, const QTime& hora, int bico, int codigoEcf, const QString& tipoAcerto,
               int numeroCupom = kAguardandoCupom);
    // The fuelling this till took awaiting its coupon goes back to unpaid (its item was not printed).
    bool Devolver(int empresa, const QDate& data, const QTime& hora, int bico, int codigoEcf);
    // What a cut till left awaiting its coupon, settled at its next start: of this company and
    // ECF only (another till's fuelling in flight is never touched). A fuelling whose item line
    // this till's coupon holds gets that coupon; of those no line holds, as many as the printer
    // printed items no line holds (`itensSemLinha`, on its coupon `cupomImpresso`) stay sold on
    // that coupon, and the rest go back to unpaid. Answers how many went back.
    int RecuperarTomados(int empresa, int codigoEcf, int cupomImpresso = 0, int itensSemLinha = 0);
    // Whether this till left a fuelling awaiting its coupon (one indexed query).
    bool ExisteTomado(int empresa, int codigoEcf);
    // What the fuellings this till left awaiting their coupon are sold for, the latest first (the
    // order RecuperarTomados gives them their coupon in).
    QList<kvt::Currency> ValoresTomados(int empresa, int codigoEcf);
    // The coupon that sold the fuelling this till took.
    bool AtribuirCupom(int empresa, const QDate& data, const QTime& hora, int bico, int codigoEcf, int numeroCupom);
    // The fuellings a coupon took go back to unpaid.
    bool VoltarAbastecimento(int empresa, const QDate& data, int numeroCupom);
    // Every fuelling this ECF's coupon of `data` took (taken on that day or the day before), with
    // or without an item line, goes back to unpaid: the printer cancelled the coupon. Answers how
    // many went back.
    int VoltarAbastecimentosCupom(int empresa, int codigoEcf, int numeroCupom, const QDate& data);
    // The one fuelling a coupon line took goes back to unpaid: of the coupon and printer, of the
    // line's product and, where one matches, its quantity; taken on the coupon's date or the day
    // before. False when the coupon took no such fuelling.
    bool VoltarAbastecimentoItem(int empresa, const QDate& data, int numeroCupom, int codigoEcf, int produto,
                                 kvt::Currency quantidade);
    // The range's unpaid fuellings settled by the complementary coupon: received (Acerto 1) on
    // that printer, with the kind of settlement (`tipoAcerto`) and no coupon of their own; of one
    // employee in the second form. One statement; false when the database refused it.
    bool DescarregaAbastecimentos(int empresa, const QDate& dataInicial, const QDate& dataFinal, int codigoEcf,
                                  const QString& tipoAcerto);
    bool DescarregaAbastecimentosFuncionario(int empresa, const QDate& dataInicial, const QDate& dataFinal,
                                             int codigoEcf, const QString& tipoAcerto, int funcionario);
};
