#pragma once
// The LMC day page of one fuel: every numbered field, recomputed from the LMC set each time it is
// printed or compared, never stored. Both printing screens and the LMC reconciliation read it.
// A page costs a fixed number of statements whatever its rows, and so does a run of pages whatever
// its days.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class cLivroLmc;

namespace kvt::fuel {

struct TanqueLmc {
    int numero = 0;
    kvt::Currency litros;
};

struct EntradaLmc {
    QString nota;
    QDate data;
    int tanque = 0;
    kvt::Currency litros;
};

// A nozzle with pump rows on the day (5.1 to 5.6).
struct BicoLmc {
    int bico = 0;
    int tanque = 0;
    kvt::Currency fechamento, abertura;
    kvt::Currency afericao;    // 5.5: every calibration row of the nozzle that day
    kvt::Currency saida;       // litres of its rows
    kvt::Currency vendas() const { return saida - afericao; }   // 5.6
    bool temTotalizador() const { return abertura > kvt::Currency() || fechamento > kvt::Currency(); }
};

struct PaginaLmc {
    QString combustivel;
    QDate data;
    bool temAbertura = false, temFechamento = false;
    std::vector<TanqueLmc> abertura;          // 3
    kvt::Currency estoqueAbertura;            // 3.1
    std::vector<EntradaLmc> entradas;         // 4
    kvt::Currency totalRecebido;              // 4.3
    kvt::Currency volumeDisponivel;           // 4.4
    std::vector<BicoLmc> bicos;               // 5: every nozzle with pump rows, in nozzle order
    kvt::Currency afericaoDia;                // calibration litres of the day
    kvt::Currency vendasDia;                  // 5.7
    kvt::Currency estoqueEscritural;          // 6
    kvt::Currency estoqueFechamento;          // 7
    kvt::Currency perdasSobras;               // 8
    std::vector<TanqueLmc> fechamento;        // 9
    kvt::Currency totalFechamento;            // 9.1
    kvt::Currency valorDia;                   // 10.1
    kvt::Currency valorMes;                   // 10.2
    QString observacao[3];                    // 13
};

// The highest nozzle number a page has a line for, and the tank boxes of fields 3 and 9.
inline constexpr int kBicosPagina = 30;
inline constexpr int kTanquesPagina = 6;
// The nozzle lines both printed forms have.
inline constexpr int kLinhasBicoPagina = 12;

// The page of the company's fuel (its code as stored) on the day.
PaginaLmc CalculaPaginaLmc(int empresa, const QString& combustivel, const QDate& dia);

// The pages of the company's fuel over a run of days, `de` to `ate`, as CalculaPaginaLmc gives each
// of them: every day's rows of the run read at once, in day order, and 10.2 carried from a page to
// the next day's page of the same month (a page that does not follow the one before in its month
// sums the month's earlier days from the rows; a month's first day has none). Read when built,
// never kept past the run: a run after a posting is built anew. A day outside the run is read
// on its own.
class PaginasLmc {
public:
    PaginasLmc(int empresa, const QString& combustivel, const QDate& de, const QDate& ate);
    PaginaLmc pagina(const QDate& dia);

private:
    struct Medida {
        QDate data;
        int tanque;
        kvt::Currency litros, desconto;
        QString observacao[3];
    };
    struct Entrada {
        QDate data;
        QString nota;
        int tanque;
        kvt::Currency litros;
    };
    struct Afericao {
        QDate data;
        int bico;
        kvt::Currency litros, valor;
    };
    struct Bomba {
        QDate data;
        int periodo, bico, tanque;
        kvt::Currency abertura, encerrante, litros, preco;
    };
    kvt::Currency valorMes(const QDate& dia) const;

    int empresa_;
    QString combustivel_, aparado_;
    QDate de_, ate_;
    std::vector<Medida> medidas_;    // the run's days and the morning after its last
    std::vector<Entrada> entradas_;
    std::vector<Afericao> afericoes_;
    std::vector<Bomba> bombas_;
    QDate ultimo_;                   // the day of the last page, whose 10.2 is `mes_`
    kvt::Currency mes_;
};

// 10.2 of the day, for every reader of a set: the pump value of the month's first day to D, less
// the calibration value of those days, less the previous-day discounts booked from the month's
// second day through D + 1. Each part answers its sum over the days given (first, last).
using SomaDiasLmc = std::function<kvt::Currency(const QDate&, const QDate&)>;
kvt::Currency ValorMesLmc(const QDate& dia, const SomaDiasLmc& valorBombas, const SomaDiasLmc& valorAfericoes,
                          const SomaDiasLmc& descontos);

// What one form of the page cannot show of it (tanks past the boxes, nozzles past 30 or past the
// lines, delivery lines past the ones it reads), named for one message; empty when it all fits.
// `vazias`: a nozzle whose totalizers are both 0 keeps a line of its own.
QStringList ForaDaPaginaLmc(const PaginaLmc& p, int linhasEntrada, int linhasBico, bool vazias = true);
// The missing-measurement messages of the day and the one message of what does not fit.
void AvisaPaginaLmc(const PaginaLmc& p, int linhasEntrada, int linhasBico, bool vazias = true);

// The book page of the fuel on the day from the registry's "L" volumes: the fuel's volume starting
// on the day's month, a "TC" volume of that month (each fuel a block of the month's days, in the
// order of `posicao`, from 1), or the fuel's volume holding the day. `livro` answers the volume
// found. nullopt when none is registered.
struct PaginaLivro {
    int pagina = 0;
    int paginaFinal = 0;       // the volume's last page (0: not set)
    bool todos = false;        // numbered in a "TC" volume's block of the month
};
std::optional<PaginaLivro> PaginaLivroLmc(int empresa, const QString& combustivel, int posicao, const QDate& dia);
// The city the LMC reports print before their emission date: [LMC] "Cidade do Cabecalho" of the
// settings file, the company's city unless set.
QString CidadeCabecalhoLmc();

// True, told to the user with the day and the page, when the page is past the volume's last one.
bool PaginaAlemDoLivro(const std::optional<PaginaLivro>& livro, int pagina, const QDate& dia);

}  // namespace kvt::fuel
