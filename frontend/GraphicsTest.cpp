// The graphics test's list and the commands that run it.
#include "GraphicsTest.h"

#include "QBFormat.h"

namespace {

// Written in the system's language; some span lines joined with CR LF.
const std::vector<String> GTests = {
    u"plot(y = sin(x), −π, π)",
    u"plot(cos(x) < y < 2⋅cos(x), −π, π)",
    u"plot([−2⋅π, 2⋅π, 0.002] @ (t ↦ ❨5⋅cos(5⋅t)⋅sin(5⋅t), 5⋅sin(5⋅t)⋅sin(2⋅t), t❩))",
    u"ScatterPlot('(❨1, 1❩, ❨2, 5❩, ❨3, −2❩))",
    u"ScatterPlot([−2⋅π, 2⋅π, 0.05] @ (x ↦ ❨x, sin(x)❩))",
    u"ScatterPlot(10⋅RandomMatrix(1000, 3))",
    u"ScatterPlot(graph((x, y) ↦ sin(√(x^2 + y^2)), ❨−10, 10, 0.25❩, ❨−10, 10, 0.25❩))",
    u"ScatterPlot(group(flatten(compute(❨x, y, z, integer(rgb(x/10, y/10, z/10)), 5❩, x, 0, 10, y, 0, 10, z, 0, 10)), 5))",
    u"ScatterPlot(group(flatten(compute(❨(x + RandomReal())/2, (y + RandomReal())/2, (z + RandomReal())/2, integer(RandomColor()), 0.5 + 2⋅RandomReal()❩, x, 0, 20, y, 0, 20, z, 0, 20)), 5))",
    u"ScatterPlot(group(flatten(compute(❨10⋅sin(i⋅π/20)⋅cos(j⋅π/20), 10⋅sin(i⋅π/20)⋅sin(j⋅π/20), 10⋅cos(i⋅π/20), integer(hsv(9⋅j, 1, 1)), 3❩, i, 0, 20, j, 0, 39)), 5))",
    u"LinePlot('(❨1, 1❩, ❨2, 5❩, ❨3, −2❩))",
    u"p ≔ LinePlot([−2⋅π, 2⋅π, 0.01] @ (x ↦ ❨x, sin(x)❩)); AdjustVisual(p, \"line color\": \"red\", \"line width\": 3)",
    u"AreaChart('(❨1, 1❩, ❨2, 5❩, ❨3, −2❩))",
    u"p ≔ AreaChart([−2⋅π, 2⋅π, 0.01] @ (x ↦ ❨x, sin(x)❩)); AdjustVisual(p, \"lines\": true, \"line color\": \"red\", \"line width\": 3, \"fill color\": \"red\", \"fill opacity\": 0.25)",
    u"ScatterPlot([−2⋅π, 2⋅π, 0.05] @ (x ↦ ❨x, sin(x)❩))",
    u"A ≔ RandomIntMatrix(5, −10, 11);\r\nMatrixPlot(A)§",
    u"MatrixPlot(A, \"gold\")§",
    u"MatrixPlot(A, '(\"blue\", \"red\"), true)§",
    u"MatrixPlot(A, '(\"blue\", \"white\", \"red\"), true)",
    u"A ≔ RandomMatrix(100);\r\nMatrixPlot(A)§",
    u"MatrixPlot(A^5)§",
    u"MatrixPlot(A⋅A*)§",
    u"MatrixPlot(A⋅A*, t ↦ hsv(360⋅t, 1, 1), false, 400, 400)",
    u"ComputePixmap(500, 500, x, y, hsv(360⋅x/500, 1, y/500))",
    u"ComputePixmap(500, 500, x, y, rgb(x/500, y/500, 1 − x/500))",
    u"ComputePixmap(500, 500, x, y, hsv(180 + 180⋅sin(x/25)⋅cos(y/25), 1, (1 + sin(x⋅y/2500))/2))",
    u"D ≔ ClearDiagram(\"vector field\"); heatmap((x, y) ↦ x^2 + y^2, ❨−2, 2❩, ❨−2, 2❩, '(\"white\", \"red\")); VectorField((x, y) ↦ ❨2⋅x, 2⋅y❩, ❨−2, 2, 0.25❩, ❨−2, 2, 0.25❩)§",
    u"for(k, 1, 10, (AdjustVisual(D, \"detached\": false); sleep(0.5); AdjustVisual(D, \"detached\": true); sleep(0.5)));",
    u"heatmap((x, y) ↦ sin(√(x^2 + y^2)), ❨−10, 10❩, ❨−10, 10❩, \"red\")",
    u"heatmap((x, y) ↦ sin(√(x^2 + y^2)), ❨−10, 10❩, ❨−10, 10❩, '(\"blue\", \"red\"))",
    u"heatmap((x, y) ↦ sin(√(x^2 + y^2)), ❨−10, 10❩, ❨−10, 10❩, '(\"blue\", \"white\", \"red\"))",
    u"heatmap((x, y) ↦ sin(√(x^2 + y^2)), ❨−10, 10❩, ❨−10, 10❩, t ↦ hsv(360⋅t, 1, 1))",
    u"D ≔ ClearDiagram(\"field\"); disk(❨0, 0❩, 0.5); v ≔ VectorField((x, y) ↦ ❨−y, x❩⋅exp(−(x^2 + y^2)), ❨−2, 2, 0.25❩, ❨−2, 2, 0.25❩); AdjustVisual(D.view, \"xmin\": −2, \"xmax\": 2, \"ymin\": −2, \"ymax\": 2); AdjustVisual(v, \"arrow scale\": 4); AdjustVisual(D, \"auto normalize\": true)§",
    u"for(k, 1, 10, (AdjustVisual(D, \"detached\": false); sleep(0.1); AdjustVisual(D, \"detached\": true); sleep(0.1)));",
    u"scene(\"field\"); cylinder(❨0, 0, −3❩, ❨1, 1, 6❩); VectorField((x, y, z) ↦ ❨−y, x, 0❩, ❨−3, 3, 1❩, ❨−3, 3, 1❩, ❨−3, 3, 1❩)",
    u"S ≔ ClearScene(\"VF\"); M ≔ (u, v) ↦ ❨(1 + v/2⋅cos(u/2))⋅cos(u), (1 + v/2⋅cos(u/2))⋅sin(u), v/2⋅sin(u/2)❩; m ≔ surface([0, 2⋅π] × [−1, 1] @ M); AdjustVisual(m, \"show parameter curves\": true, \"parameter curve counts\": ❨24, 4❩); N ≔ (u, v) ↦ ❨M(u, v)[1], M(u, v)[2], M(u, v)[3], cos(u)⋅sin(u/2)/2, sin(u)⋅sin(u/2)/2, −cos(u/2)/2❩; n ≔ VectorField(compute(N(π/12⋅mod(k, 25), −1 + floor(k/25)/2), k, 0, 124)); AdjustVisual(n, \"color\": \"gold\", \"size\": 0.3); AdjustVisual(S.view, \"r\": 4.0)§",
    u"for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(0.5); AdjustVisual(S, \"detached\": true); sleep(0.5)));",
    u"v ≔ VectorField(compute(❨4⋅cos(k⋅π/8), 4⋅sin(k⋅π/8), k⋅π/16, −4⋅sin(k⋅π/8), 4⋅cos(k⋅π/8), 1/2❩, k, 0, 48)); AdjustVisual(v, \"size\": 0.75)",
    u"curve([0, 32⋅π, 0.01] @ (t ↦ t⋅❨cos(t), sin(t)❩))",
    u"c ≔ curve([0, 12⋅π, 0.01] @ (t ↦ (exp(cos(t)) − 2⋅cos(4⋅t) − sin(t/12)^5)⋅❨sin(t), cos(t)❩)); AdjustVisual(c, \"line color\": \"salmon\", \"line width\": 3)",
    u"ClearScene(\"butterflies\"); for(k, 1, 20, (p ≔ 10⋅RandomVector(3); c ≔ curve([0, 12⋅π, 0.01] @ (t ↦ ❨(exp(cos(t)) − 2⋅cos(4⋅t) − sin(t/12)^5)⋅sin(t), (exp(cos(t)) − 2⋅cos(4⋅t) − sin(t/12)^5)⋅cos(t), ((exp(cos(t)) − 2⋅cos(4⋅t) − sin(t/12)^5)⋅sin(t))^2/10❩ + p)); AdjustVisual(c, \"color\": RandomColor())))§",
    u"S ≔ scene(\"butterflies\"); for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"surface(z = sin(x^2/10 + y^2/10))",
    u"surface(z = 8⋅sin(x)⋅cos(y)⋅exp(−(x^2 + y^2)/20), ❨−5, 5❩, ❨−5, 5❩)",
    u"surface(z = 8⋅sin(x)⋅cos(y)⋅exp(−(x^2 + y^2)/20), ❨−10, 10❩, ❨−10, 10❩, hsv(120 − 15⋅z, 1, 1))",
    u"s ≔ surface([0, π] × [0, 2⋅π] @ ((u, v) ↦ ❨5⋅sin(u)⋅cos(v), 5⋅sin(u)⋅sin(v), 5⋅cos(u)❩)); AdjustVisual(s, \"show parameter curves\": true, \"parameter curve counts\": ❨12, 24❩)",
    u"surface([−π, π] × [−π, π] @ ((u, v) ↦ ❨u, v, sin(u)⋅cos(v), integer(hsv(180 + 180⋅sin(u)⋅cos(v), 1, 1))❩))",
    u"s ≔ surface([0, 2⋅π] × [0, 2⋅π] @ ((u, v) ↦ ❨(4 + cos(v))⋅cos(u), (4 + cos(v))⋅sin(u), sin(v)❩)); AdjustVisual(s, \"show parameter curves\": true, \"parameter curve counts\": ❨36, 12❩)",
    u"BarChart(\"Cats\": 4, \"Dogs\": 7, \"Rats\": 5, \"Rabbits\": 4)",
    u"BarChart(sort(frequencies(RandomIntVector(1000000, 1, 1000000) @ (n ↦ string(n^2)[1]))))",
    u"BarChart(SortBy(frequencies(filter(characters(LowerCase(ExampleData(\"Alice in Wonderland\"))), ChrIsLetter)), f ↦ −f[2]))",
    u"PieChart(\"Cats\": 4, \"Dogs\": 7, \"Rats\": 5, \"Rabbits\": 4)",
    u"T ≔ ExampleData(\"Alice in Wonderland\"); p ≔ PieChart('(\"letters\", count(T, ChrIsLetter)), '(\"punctuation\", count(T, ChrIsPunctuation)), '(\"white space\", count(T, ChrIsWhitespace))); AdjustVisual(p, \"label position\": 20, \"value labels\": false)",
    u"d ≔ ClearDiagram(\"histogram\"); H ≔ histogram(compute(mean(RandomVector(10)), k, 1, 1000000)); AdjustVisual(H, \"bin width\": 0.01); AdjustVisual(d.view, \"xmin\": 0.1, \"xmax\": 0.9, \"ymin\": −5000, \"ymax\": 50000)§",
    u"AdjustVisual(H, \"bin width\": 0.001); AdjustVisual(d.view, \"ymin\": −500, \"ymax\": 5000)",
    u"d ≔ diagram(\"trig\"); AdjustVisual(d.view, \"xmin\": −2⋅π, \"xmax\": 2⋅π, \"ymin\": −1.5, \"ymax\": 1.5); s ≔ LinePlot([−2⋅π, 2⋅π, 0.01] @ (x ↦ ❨x, sin(x)❩)); AdjustVisual(s, \"line color\": \"blue\"); c ≔ LinePlot([−2⋅π, 2⋅π, 0.01] @ (x ↦ ❨x, cos(x)❩)); AdjustVisual(c, \"line color\": \"red\"); AdjustVisual(text(❨π/2, 1.15❩, \"sin\"), \"text color\": \"blue\"); AdjustVisual(text(❨0, 1.15❩, \"cos\"), \"text color\": \"red\")§",
    u"for(k, 1, 10, (AdjustVisual(d, \"detached\": false); sleep(0.1); AdjustVisual(d, \"detached\": true); sleep(0.1)));",
    u"S ≔ scene(\"text\"); W ≔ SortBy(frequencies(words(LowerCase(ExampleData(\"Alice in Wonderland\")))), f ↦ −f[2]); for(k, 1, 75, AdjustVisual(text(❨10⋅RandomReal(), 10⋅RandomReal(), 10⋅RandomReal()❩, W[k][1]), \"font name\": \"Georgia\", \"font size\": round(6 + 60⋅W[k][2]/W[1][2]), \"text color\": RandomColor(), \"opacity\": 0.7))§",
    u"S ≔ scene(\"text\"); for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"EmbedPixmap(ExampleData(\"Zizaz\"), ❨3, 5❩)",
    u"S ≔ scene(\"Dog and teapot\"); EmbedPixmap(ExampleData(\"Zizaz\"), ❨0, 0, 0❩, 10, 0, ❨1, 1, 1❩, 30); solid(\"teapot\", ❨5, 5, 0❩, ❨2, 2, 2❩)§",
    u"S ≔ scene(\"Dog and teapot\"); for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(0.1); AdjustVisual(S, \"detached\": true); sleep(0.1)));",
    u"LineSegment(❨1, 4❩, ❨6, −2❩)",
    u"disk(❨4, 3❩, 3)",
    u"circle(❨4, 3❩, 3)",
    u"rectangle(❨4, 0❩, 5, 2)",
    u"sphere(❨0, 0, 0❩, 5)",
    u"scene(\"balls\"); for(k, 1, 10, sphere(10⋅RandomVector(3), 0.5 + RandomReal()))",
    u"scene(\"balls\"); for(z, −10, 10, sphere(❨0, 0, 4⋅z❩, 0.2 + abs(z)/5))",
    u"ellipsoid()",
    u"ellipsoid(❨5, 5, 0❩, ❨2, 2, 8❩)",
    u"ellipsoid(❨5, 5, 0❩, ❨2, 2, 8❩, ❨1, 2, 0❩)",
    u"cone()",
    u"cone(❨2, 2, 0❩, ❨1, 1, 2❩)",
    u"cone(❨5, 5, 0❩, ❨1, 1, 5❩, ❨−1, −1, 0❩)",
    u"cylinder(❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"cylinder(❨5, 5, 0❩, ❨.5, .5, 10❩, ❨−.2, .1, 1❩)",
    u"c ≔ cylinder(❨0, 0, 0❩, ❨2, 2, 5❩); AdjustVisual(c, \"show parameter curves\": true, \"parameter curve counts\": ❨24, 8❩)",
    u"disk3D()",
    u"plane()",
    u"InfinitePlane()",
    u"CoordinateAxes(❨8, 8, 5❩, ❨.7, .3, 0❩, ❨0, 1, 0❩, ❨0, .3, .7❩)",
    u"solid(\"cube\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"tetrahedron\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"pyramid\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"octahedron\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"icosahedron\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"dodecahedron\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"cylinder\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"solid(\"cone\", ❨0, 0, 0❩, ❨5, 5, 5❩)",
    u"t ≔ solid(\"teapot\", ❨0, 0, 0❩, ❨2, 2, 2❩); AdjustVisual(t, \"color\": \"coral\")",
    u"model(\"v 0 -0.525731 0.850651\r\nv 0.850651 0 0.525731\r\nv 0.850651 0 -0.525731\r\nv -0.850651 0 -0.525731\r\nv -0.850651 0 0.525731\r\nv -0.525731 0.850651 0\r\nv 0.525731 0.850651 0\r\nv 0.525731 -0.850651 0\r\nv -0.525731 -0.850651 0\r\nv 0 -0.525731 -0.850651\r\nv 0 0.525731 -0.850651\r\nv 0 0.525731 0.850651\r\nf 2 3 7\r\nf 2 8 3\r\nf 4 5 6\r\nf 5 4 9\r\nf 7 6 12\r\nf 6 7 11\r\nf 10 11 3\r\nf 11 10 4\r\nf 8 9 10\r\nf 9 8 1\r\nf 12 1 2\r\nf 1 12 5\r\nf 7 3 11\r\nf 2 7 12\r\nf 4 6 11\r\nf 6 5 12\r\nf 3 8 10\r\nf 8 2 1\r\nf 4 10 9\r\nf 5 9 1\")",
    u"r ≔ plot(−√(1 − x^8) < y < √(1 − x^8), −1, 1, 0.0001)§",
    u"AdjustVisual(r, \"lines\": true, \"line color\": \"red\", \"line width\": 3, \"fill color\": \"red\", \"fill opacity\": 0.25)§",
    u"AdjustVisual(r, \"lines\": false, \"fill color\": \"black\", \"fill opacity\": 0.25)",
    u"S ≔ ClearScene(\"bars\"); B ≔ compute(cylinder(❨5 − 4⋅cos(π⋅h/100), 5 − 4⋅sin(π⋅h/100), 5 + h/50❩, ❨0.1, 0.1, 8❩, ❨cos(π⋅h/100), sin(π⋅h/100), 0❩), h, −200, 200); B @ (b ↦ AdjustVisual(b, \"visible\": false)); for(k, 1, length(B), (AdjustVisual(B[k], \"visible\": true, \"color\": \"red\"); sleep(0.05); if(k > 1, if(mod(k − 1, 10) = 0, AdjustVisual(B[k − 1], \"color\": \"silver\"), AdjustVisual(B[k − 1], \"visible\": false)))))§",
    u"for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"d ≔ diagram(\"trig\"); AdjustVisual(d.view, \"xmin\": −2⋅π, \"xmax\": 2⋅π, \"ymin\": −2, \"ymax\": 2); st ≔ plot(y = sin(x), −2⋅π, 2⋅π); ct ≔ plot(y = cos(x), −2⋅π, 2⋅π); at ≔ plot(y = arctan(x), −2⋅π, 2⋅π)§",
    u"RemoveVisual(at)",
    u"d ≔ ClearDiagram(\"arrows\"); for(k, 0, 15, arrow(❨cos(k⋅π/8), sin(k⋅π/8)❩)); AdjustVisual(d.view, \"xmin\": −1.5, \"xmax\": 1.5, \"ymin\": −1.5, \"ymax\": 1.5); AdjustVisual(d, \"auto normalize\": true)",
    u"d ≔ ClearDiagram(\"arrows\"); for(k, 0, 15, arrow(❨cos(k⋅π/8), sin(k⋅π/8)❩)); AdjustVisual(d.view, \"xmin\": −1.5, \"xmax\": 1.5, \"ymin\": −1.5, \"ymax\": 1.5); AdjustVisual(d, \"auto normalize\": true); for(k, 1, 10, (AdjustVisual(d, \"detached\": false); sleep(0.2); AdjustVisual(d, \"detached\": true); sleep(0.2)));",
    u"d ≔ ClearScene(\"arrows\"); for(k, 0, 15, arrow(❨cos(k⋅π/8), sin(k⋅π/8), 1❩))",
    u"d ≔ ClearDiagram(\"arrows\"); for(k, 0, 15, arrow(❨cos(k⋅π/8), sin(k⋅π/8)❩)); AdjustVisual(d.view, \"xmin\": −1.5, \"xmax\": 1.5, \"ymin\": −1.5, \"ymax\": 1.5); AdjustVisual(d, \"auto normalize\": true); for(k, 1, 10, (AdjustVisual(d, \"detached\": false); sleep(0.2); AdjustVisual(d, \"detached\": true); sleep(0.2)));",
    u"S ≔ scene(\"test\"); for(k, 1, 10000, solid(\"icosahedron\", 10⋅RandomVector(3), ❨0.1, 0.1, 0.1❩))§",
    u"for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"S ≔ ClearScene(\"test\"); for(k, 1, 100, solid(\"teapot\", 10⋅RandomVector(3), ❨0.5, 0.5, 0.5❩))§",
    u"for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"S ≔ ClearScene(\"test\"); for(k, 1, 1000, sphere(10⋅RandomVector(3), 0.1 + 0.2⋅RandomReal())); AdjustVisual(S, \"effects\": '(\"underwater\"))§",
    u"for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"S ≔ ClearScene(\"test\"); t ≔ solid(\"teapot\"); AdjustVisual(t, \"animation speed\": 10.0)§",
    u"for(k, 1, 10, (AdjustVisual(S, \"detached\": false); sleep(1); AdjustVisual(S, \"detached\": true); sleep(1)));",
    u"d ≔ ClearDiagram(\"end\"); AdjustVisual(d.axes.x, \"visible\": false); AdjustVisual(d.axes.y, \"visible\": false); t ≔ text(❨0, 0❩, \"The End\"); AdjustVisual(t, \"anchor point\": \"center\", \"font name\": \"Cambria\", \"font size\": 48, \"italic\": true)",
};

// s as a string literal of the language: double quotes doubled, nothing else changed.
String Literal(const String& AText) {
  // Wraps the text in quotes and writes each inner quote twice, so a"b becomes "a""b" and an empty
  // text becomes a pair of quotes. Line breaks inside a test pass through as they are. RunNext
  // needs this to hand a test to the kernel as text to print, apart from the same test sent as a
  // command to run.
  String r = u"\"";
  for (char16_t c : AText) {
    r += c;
    if (c == u'"') r += c;
  }
  return r + u"\"";
}

}  // namespace

// Only stores its arguments; nothing reaches the kernel before Start. The kernel is held by
// reference, so it must outlive this object. AClose may be empty, which RunNext checks before
// calling it.
TGraphicsTest::TGraphicsTest(IJobKernel& AKernel, std::function<void()> AClose)
    : FKernel(AKernel), FClose(std::move(AClose)) {}

// Returns the list itself, not a copy, with the keep marks still on the texts; a caller that wants
// the bare expression has to strip a trailing mark as RunNext does. The list is built during
// static initialisation, so another file's static initialiser must not rely on it.
const std::vector<String>& TGraphicsTest::Tests() { return GTests; }

int32_t TGraphicsTest::ManagerMonitor(int32_t AMainMonitor, int32_t AMonitorCount) {
  // Besides reporting that there is no other monitor, this keeps a count of zero away from the
  // remainder below.
  if (AMonitorCount < 2) return -1;
  // The second remainder brings a negative first one back into range, since % keeps the sign of
  // its left operand. With three monitors, main monitor 2 gives 3 % 3 = 0, the first one again;
  // -1, an index not found, also gives 0; and -3 gives -2, then 1. The result is therefore a valid
  // index for any count of two or more.
  return ((AMainMonitor + 1) % AMonitorCount + AMonitorCount) % AMonitorCount;
}

// The class's one way to the kernel. No result comes back here, so FPosition and FKeep describe
// what has been queued, not what has already run; anything that depends on the progress of a test
// has to be written into the commands themselves.
void TGraphicsTest::Queue(const String& ACommand) { FKernel.EvaluateAsync(ACommand); }

// Queues the set-up in an order that matters: the variables that later commands read must exist
// before the first test is queued at the end. They are protected because RunNext, after each test
// without a keep mark, tries to delete every variable, and the closing report still needs
// StartTime.
void TGraphicsTest::Start() {
  Queue(u"DebugObject(\"zgl log\");");
  Queue(u"diagram(\"@panel\"); diagram();");
  // The count comes from the list, so adding or removing a test needs no change here.
  Queue(Format(u"TestCount \u2254 %d; protect(TestCount);", static_cast<int32_t>(GTests.size())));
  // The starting time, memory and handle figures are read after the log and diagram commands
  // above, so what those commands take is already part of the baseline.
  Queue(u"StartTime \u2254 now(); protect(StartTime);");
  Queue(u"InitialMemUsage \u2254 MemoryUsage(); protect(InitialMemUsage);");
  Queue(u"InitialHandles \u2254 DebugObject(\"win32 handles\"); protect(InitialHandles);");
  // Here try keeps a refused assignment from raising an error. The variable must exist before the
  // first test, whose pause command reads it.
  Queue(u"try(AutoTest \u2254 false; protect(AutoTest));");
  // One before the first index, because RunNext advances before it reads the list.
  FPosition = -1;
  RunNext();
}

// Queues everything one test needs: removing the objects of the test before, the heading, the
// expression as text, the expression as a command, the pause of automatic mode and the deletion of
// variables. Visual objects and variables go at different times: the variables right after their
// test, the objects only when the next test begins, so that the picture stays on the screen until
// F9 is pressed.
void TGraphicsTest::RunNext() {
  ++FPosition;
  const int32_t count = static_cast<int32_t>(GTests.size());
  // The count is signed, so an empty list gives 0 > -1 and closes at once; subtracting one from an
  // unsigned size of zero would wrap to a huge number. FPosition keeps growing on further calls,
  // so this branch stays taken once it is reached.
  if (FPosition > count - 1) {
    // Calling an empty std::function throws, hence the test.
    if (FClose) FClose();
    return;
  }
  // A copy, because the keep mark is cut off below and the shared list is constant.
  String s = GTests[FPosition];
  // Left unprotected, unlike TestCount, because each test assigns it anew. It is 0-based, and the
  // heading below adds one: index 0 prints as test 1.
  Queue(Format(u"TestIndex \u2254 %d;", FPosition));
  // The keep flag still says whether the test before kept its visual objects.
  if (!FKeep) {
    // The try stands inside the mapped function, so one object that cannot be removed does not
    // stop the removal of the others. FKeep starts out false, so objects left from before the run
    // are removed ahead of the first test too.
    Queue(u"VisualObjects() @ (r \u21A6 try(RemoveVisual(r)));");
    Queue(u"diagram(\"@panel\"); diagram(); scene();");
  }
  // This text does not go through the C++ Format: %1 and %2 are placeholders for the kernel's own
  // format, filled when the command runs.
  Queue(u"cls(); print(format(\"Test %1 of %2.\", '(TestIndex + 1, TestCount)));");
  // From here on the flag speaks for the current test, so the removal above must come first. The
  // emptiness check guards back(), which is undefined on an empty string.
  FKeep = !s.empty() && s.back() == KeepMark;
  if (FKeep) s.pop_back();
  // The expression is printed before it is queued to run, so a person can read what is being drawn
  // while a slow test is still working.
  Queue(u"TestExpression \u2254 " + Literal(s) + u"; print(TestExpression);");
  Queue(s);
  // The kernel decides this when the command's turn comes, so the same commands serve both modes:
  // no pause while AutoTest is false, a short look at each picture once it is true.
  Queue(u"if(AutoTest, sleep(1.0));");
  // A marked test skips this so that the next one can use its variables: RemoveVisual(at) works
  // only because the test before it assigned at and carries the mark. The try passes over
  // variables that cannot be deleted, which is how the protected ones survive.
  if (!FKeep) Queue(u"variables() @ (x \u21A6 try(delete(string(x))));");
  // The closing figures are queued along with the last test rather than on the call after it,
  // because that call asks the window to close and nobody would read them. When the tests are
  // stepped by hand, the duration includes the time between key presses.
  if (FPosition == count - 1) {
    Queue(u"EndTime \u2254 now(); protect(EndTime);");
    Queue(u"FinalMemUsage \u2254 MemoryUsage(); protect(FinalMemUsage);");
    Queue(u"FinalHandles \u2254 DebugObject(\"win32 handles\"); protect(FinalHandles);");
    Queue(u"FinalZglCtxCount \u2254 DebugObject(\"zgl ctx count\"); protect(FinalZglCtxCount);");
    Queue(u"print(\"Duration: \" + SecondsBetween(StartTime, EndTime));");
    Queue(u"print(\"Press F9 to exit.\");");
  } else {
    Queue(u"print(\"Press F9 to continue.\");");
  }
}

// Without Ctrl this is a single step, which on the press after the last test becomes the request
// to close.
void TGraphicsTest::KeyF9(bool ACtrl) {
  if (!ACtrl) {
    RunNext();
    return;
  }
  // Queued ahead of the remaining tests so that their pause commands find AutoTest true. The
  // variable is protected, so it is unprotected for the assignment and protected again to survive
  // the deletions between tests.
  Queue(u"try(unprotect(AutoTest)); AutoTest \u2254 true; protect(AutoTest); sleep(20);");
  // The loop below stops at the last index and so never asks for the close: in a list of five at
  // position 1, it queues 2, 3 and 4, and the report stays readable until another F9. At the last
  // test already, it queues none.
  const int32_t count = static_cast<int32_t>(GTests.size());
  while (FPosition < count - 1) RunNext();
}
